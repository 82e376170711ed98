#pragma once
#include <string>
#include <vector>

#include "plant/Records.h"
#include "uikit/Dialog.h"

class CCorvantaDoc;

// The inverter groups: their names, their members and the channels their
// tiles show. Edits a working copy and writes it back only on OK.
class CInvGroupSet : public CDialog {
public:
    explicit CInvGroupSet(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // The caller's groups and count: copied now, written back on OK.
    void SetGroups(InvGroup* groups, int* count);
    // Makes the first group of that name current; null makes group 0 current.
    void SetCurrentGroup(const char* name);

    // What the dialog needs to know of an inverter.
    struct Inverter {
        std::string serial;
        std::string alias;
        std::string model;
    };
    void SetInverters(std::vector<Inverter> inverters) { m_inverters = std::move(inverters); }
    void SetLanguage(int language) { m_nLanguage = language; }
    void SetModels(std::vector<std::string> models) { m_models = std::move(models); }
    // Inverters, language and models of the document, copied under its lock.
    void TakeDocument(const CCorvantaDoc& doc);

    // What both menu commands run: the dialog on the document's groups. On OK
    // the groups and their count go into the document under its lock, then
    // to Melrix.ini without it.
    static int Run(CCorvantaDoc& doc, const char* currentName, QWidget* parent);

    int GetGroupCount() const { return m_nGroupCount; }
    const InvGroup& GetGroup(int index) const { return m_Groups[index]; }
    int GetCurrentGroup() const { return m_nCurGroup; }

    static constexpr int kMaxMembers = 12;
    static constexpr int kMaxChannels = 5;
    static constexpr int kOfferedChannels = 7;
    // Bytes of a member text, without its terminator.
    static constexpr std::size_t kMemberText = 16;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    const CommandMap* GetCommandMap() const override;

private:
    InvGroup& Current() { return m_Groups[m_nCurGroup]; }
    std::string ChannelText(int index) const;
    bool IsMember(const std::string& text) const;
    // The text a member entry stores for an inverter.
    static std::string MemberTextOf(const Inverter& inv);
    bool AddMember(const Inverter& inv);
    bool ChooseChannel(const QString& text);
    void ApplyDefaultChannels();

    void ShowCurrentGroup();
    void FillGroupList();
    void FillInverterLists();
    void FillChannelLists();
    // Every control that edits a group; Delete goes with them.
    void EnableEditing(bool enable);
    void EnableMemberButtons();

    void OnAdd();
    void OnDelete();
    void OnNameChange();
    void OnGroupSelChange();
    void OnModelChange();
    void OnAddOne();
    void OnAddAll();
    void OnRemoveOne();
    void OnRemoveAll();
    void OnChooseChannel();
    void OnDropChannel();
    void OnDefault();
    void OnButtonOk() { OnOK(); }
    void OnButtonCancel() { OnCancel(); }

    int m_nGroupCount = 0;
    int* m_pCountTarget = nullptr;
    InvGroup m_Groups[kMaxGroups];
    InvGroup* m_pGroupTarget = nullptr;
    std::vector<Inverter> m_inverters;  // sorted by serial when the dialog opens
    std::vector<const Inverter*> m_available;  // the entries of the available list
    std::vector<std::string> m_models;
    int m_nCurGroup = 0;
    int m_nLanguage = kLangEnglish;
    bool m_bShowing = false;  // the program, not the user, is writing the name edit
};
