#pragma once
#include <cstdint>
#include <mutex>

#include "plant/Records.h"
#include "uikit/Dialog.h"

class CCorvantaDoc;

// "Channel Selection": up to five of the 30 overview channels that one
// inverter's tile shows, for that inverter or for every inverter of its
// model. Writes the records only on OK.
class CChnSel : public CDialog {
public:
    explicit CChnSel(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // Set before the dialog opens: the inverter edited (null for none), the
    // document's records and their count, and the language.
    void SetInverter(InvRecord* inverter) { m_pInverter = inverter; }
    void SetInverters(InvRecord* inverters, int count)
    {
        m_pInverters = inverters;
        m_nInverterCount = count;
    }
    void SetLanguage(int language);
    // The document whose lock guards the records, when they are a document's.
    void SetDocument(const CCorvantaDoc* doc) { m_pDoc = doc; }

    // What every caller runs, on the document's current inverter: on OK the
    // records are written under the document's lock and every device's
    // channels saved without it. IDCANCEL when there is no current inverter.
    static int Run(CCorvantaDoc& doc, QWidget* parent);

    bool IsMarked(int channel) const { return m_Marks[channel] != 0; }

    static constexpr int kChannels = 30;
    static constexpr int kMaxChosen = 5;
    static constexpr uint8_t kNoChannel = 255;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    const CommandMap* GetCommandMap() const override;

private:
    void FillAvailableList();
    void FillSelectedList();
    int MarkedCount() const;
    std::unique_lock<std::recursive_mutex> LockRecords() const;

    void OnAdd();
    void OnRemove();
    void OnDefault();
    void OnSetFocusSelected();
    void OnOKBtn() { OnOK(); }
    void OnCancelBtn() { OnCancel(); }

    const CCorvantaDoc* m_pDoc = nullptr;
    InvRecord* m_pInverter = nullptr;
    InvRecord* m_pInverters = nullptr;
    int m_nInverterCount = 0;
    int m_AvailableRows[kChannels];
    int m_SelectedRows[kMaxChosen];
    uint8_t m_Marks[kChannels] = {};
    int m_nLanguage = kLangEnglish;
};
