#pragma once
#include "plant/Records.h"
#include "uikit/Dialog.h"

class CCorvantaDoc;

// The PVOutput account: API key, system id, status interval and the switch.
// Edits a working copy; OK writes it into the document's block.
class CPVOutputSet : public CDialog {
public:
    explicit CPVOutputSet(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // The block and language of the document, copied under its lock; OK
    // writes the block back under it.
    void SetDocument(CCorvantaDoc* doc);
    void SetConfig(const PVOutputConfig& config) { m_Config = config; }
    void SetLanguage(int language) { m_nLanguage = language; }
    const PVOutputConfig& GetConfig() const { return m_Config; }

    // The PVOutput Set command: the dialog on the document's block; on OK
    // the block goes to Melrix.ini and the uploader starts again, without
    // the document's lock held.
    static int Run(CCorvantaDoc& doc, QWidget* parent);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    const CommandMap* GetCommandMap() const override;

private:
    void OnEnable();
    void OnIntervalChosen();
    void OnButtonOk() { OnOK(); }
    void OnButtonCancel() { OnCancel(); }

    CCorvantaDoc* m_pDoc = nullptr;
    PVOutputConfig m_Config{};
    int m_nLanguage = kLangEnglish;
};
