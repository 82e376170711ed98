#pragma once
#include <QCheckBox>
#include <string>

#include "graphs/HistGraphView.h"
#include "plant/Records.h"

// The group history graph: one data item of every member of the document's
// current group over one day, week, month or year, one curve per member.
class CInvGrpGraphView : public CHistGraphView {
    Q_OBJECT
public:
    CInvGrpGraphView();
    ~CInvGrpGraphView() override;

    void OnInitialUpdate() override;

    // A member as the drawing sees it, copied from the document under its lock.
    struct Member {
        std::string serialText;  // the group's member text
        bool found = false;
        std::string serial;
        SerialBytes serialBytes{};  // what its history files are named by
        std::string alias;
        bool threePhase = false;
    };

    // ---- readers ----
    bool LoadMemberData(const Member& member);
    bool FindMemberEntry(const Member& member, int32_t* first, int32_t* count);
    bool IsInPeriod(CTime entryStart) const;

    // ---- drawing ----
    void Refresh();
    void DrawGrid();
    static int32_t GetItemValue(const HistRecord& record, int code);
    static int32_t GetItemValue3P(const HistRecord& record, int code) { return CHistGraphView::GetItemValue(record, code); }
    std::string GetItemLabel(int code) const;
    // The text of a member's check box.
    static std::string MemberText(const Member& member);
    static COLORREF MemberColour(int i);

    void PrintGraph();
    void PrintPage(CDC& dc);

    // ---- commands ----
    void OnPrev();
    void OnNext();
    void OnCheck(int i);
    void OnKeyDown(int key, const KeyState& held) override;
    static int IndexOfItem(int code);
    static constexpr int kItemList[25] = {0, 1,  65, 66, 67, 11,  69,  8,   13,  74,  1,   2,  3,
                                          4, 5,  6,  49, 50, 51,  65,  129, 193, 66,  130, 194};

    CTime PeriodStart() const { return m_PeriodStart; }
    void SetPeriodStart(CTime t) { m_PeriodStart = t; }
    // The group's name and member texts; taken from the document's current group otherwise.
    void SetMembers(const std::string& name, std::vector<std::string> members);
    QCheckBox* CheckBox(int i) const { return m_pCheck[i]; }
    int64_t GroupMax() const { return m_nGroupMax; }
    int64_t GroupMin() const { return m_nGroupMin; }

    enum : unsigned { kCheckId = 2223, kPrevId = 4704, kNextId = 4705, kPrintId = 4706 };

protected:
    void DrawAll() override;
    void OnTimer(unsigned id) override;
    void resizeEvent(QResizeEvent* event) override;
    void PlaceButtons() override;
    // "Inverter group graph -- <name>" in the view's language.
    void UpdateCaption() override;
    void mousePressEvent(QMouseEvent* event) override;
    // Runs the settings dialog; tests replace it.
    virtual int RunHistSet(class CHistSet& dlg);

private:
    std::vector<Member> TakeMembers() const;
    // Range of a checked member over its records; false when none loaded.
    bool GetMemberRange(const Member& member, int64_t* max, int64_t* min);
    void DrawMember(CDC& dc, const Member& member, int i, int64_t max, int64_t min);
    void DrawYAxis(CDC& dc, int code, int64_t max, int64_t min);
    // The period start moved by n periods of the scale, by date.
    CTime StepPeriod(CTime t, int n) const;
    void OnRButtonDown();

    CTime m_PeriodStart;
    CTime m_Earliest, m_Latest;
    int64_t m_nGroupMax = 0, m_nGroupMin = 0;
    bool m_bOwnMembers = false;
    std::string m_szGroupName;
    std::vector<std::string> m_MemberTexts;
    QCheckBox* m_pCheck[12] = {};
};
