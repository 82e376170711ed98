#pragma once
#include <string>
#include <utility>
#include <vector>

#include "plant/Records.h"
#include "uikit/Dialog.h"

class CCorvantaDoc;

// Every live value and the grid-protection parameters of one inverter, in a
// modal dialog that reads the record again every 5 s. It changes nothing.
class CInvFullView : public CDialog {
public:
    CInvFullView(CCorvantaDoc& doc, const InvRecord* record, int language, QWidget* parent = nullptr);

    // What the tree and the overview call on a double click: the dialog for
    // record in the document's language, run modally. The result is of no use.
    static int Open(CCorvantaDoc& doc, const InvRecord* record, QWidget* parent);

    static DialogTemplate Template();

    // What the dialog shows of a record, copied under the document's lock.
    struct Snapshot {
        char serial[16];
        uint8_t linkState;
        uint32_t threePhase;
        InvSample sample;
        InvSample3P block;
        uint16_t paramWords[10];
    };
    // The newest sample (entry 0 without samples), its three-phase block and
    // the rest of what the dialog shows.
    static Snapshot TakeSnapshot(const InvRecord& record);
    // The text of every value control, in the order they are written.
    static std::vector<std::pair<unsigned, std::string>> FieldTexts(const Snapshot& snap, int language);

    // Writes every value control from the record.
    void UpdateFields();

    enum : unsigned { kRefreshTimer = 1 };
    static constexpr int kRefreshPeriod = 5000;

protected:
    bool OnInitDialog() override;
    void OnTimer(unsigned id) override;
    const CommandMap* GetCommandMap() const override;

private:
    void OnButtonOk() { CDialog::OnOK(); }
    void OnButtonCancel() { CDialog::OnCancel(); }

    CCorvantaDoc& m_doc;
    const InvRecord* m_pRecord;
    int m_nLanguage;
};
