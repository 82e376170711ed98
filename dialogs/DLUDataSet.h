#pragma once
#include <string>

#include "plant/Records.h"
#include "uikit/Dialog.h"

class CCorvantaDoc;

// The current DLU's sampling settings: checked, written into its record and
// sent by its worker while the dialog waits.
class CDLUDataSet : public CDialog {
public:
    explicit CDLUDataSet(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // The DLU written on Setting is the document's current one.
    void SetDocument(CCorvantaDoc* doc) { m_pDoc = doc; }
    void SetSampling(const DluSampling& sampling) { m_Sampling = sampling; }
    void SetLanguage(int language) { m_nLanguage = language; }
    const DluSampling& GetSampling() const { return m_Sampling; }

    // The sampling command on the document's current DLU; without one it asks for one.
    static int Run(CCorvantaDoc& doc, QWidget* parent);

    static std::string RequestIntervalMessage(int language);
    static constexpr int kMaxWaits = 100;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    const CommandMap* GetCommandMap() const override;

private:
    void OnSpin(int delta);
    void OnDefault();
    void OnButtonCancel() { OnCancel(); }

    CCorvantaDoc* m_pDoc = nullptr;
    DluSampling m_Sampling{};
    int m_nLanguage = kLangEnglish;
};
