#pragma once
#include <cstdint>
#include <string>

#include "uikit/Dialog.h"

class CCorvantaDoc;

// Serial number, model and firmware version of one DLU.
class CDlgAboutDLU : public CDialog {
public:
    explicit CDlgAboutDLU(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // What the dialog shows of the DLU, copied by the caller.
    void SetDlu(std::string serial, std::string model, uint16_t firmware);
    // The About DLU command on the document's current DLU; without one it
    // asks for one.
    static int Run(CCorvantaDoc& doc, QWidget* parent);

    // The firmware number's first four decimal digits as "%c.%c.%c%c".
    static std::string FirmwareText(uint16_t firmware);

protected:
    bool OnInitDialog() override;
    const CommandMap* GetCommandMap() const override;

private:
    void OnButtonOk() { OnOK(); }

    std::string m_serial;
    std::string m_model;
    uint16_t m_firmware = 0;
};
