#pragma once
#include <cstdint>
#include <string>

#include "plant/Records.h"
#include "uikit/Dialog.h"

class CCorvantaDoc;

// The current DLU's network settings: checked, written into its record and
// sent by its worker while the dialog waits.
class CDLUNetSet : public CDialog {
public:
    explicit CDLUNetSet(QWidget* parent = nullptr);

    static DialogTemplate Template();

    void SetDocument(CCorvantaDoc* doc) { m_pDoc = doc; }
    void SetNetwork(const DluNetSettings& network) { m_Net = network; }
    void SetLanguage(int language) { m_nLanguage = language; }
    const DluNetSettings& GetNetwork() const { return m_Net; }

    // The network command on the document's current DLU; without one it asks for one.
    static int Run(CCorvantaDoc& doc, QWidget* parent);

    // A dotted address, first octet in the low byte; text that is none
    // reads as 255.255.255.255.
    static uint32_t ParseAddress(const QString& text);
    // Contiguous one bits from the top (0.0.0.0 and 255.255.255.255 pass).
    static bool IsMask(uint32_t address);
    static constexpr int kMaxWaits = 100;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    const CommandMap* GetCommandMap() const override;

private:
    void OnButtonCancel() { OnCancel(); }

    CCorvantaDoc* m_pDoc = nullptr;
    DluNetSettings m_Net{};
    int m_nLanguage = kLangEnglish;
};
