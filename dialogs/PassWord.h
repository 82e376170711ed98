#pragma once
#include <QWidget>
#include <cstddef>

#include "uikit/Dialog.h"

// Asks for the device-command password. It only collects the typed text;
// Gate compares it, for every command that changes a device.
class CPassWord : public CDialog {
public:
    explicit CPassWord(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // The caller's buffer of kBufferSize bytes; receives the typed text on OK.
    void SetBuffer(char* buffer) { m_pBuffer = buffer; }
    void SetLanguage(int language) { m_nLanguage = language; }

    // The password gate: asks, then compares the whole typed text with the
    // access code. A wrong text is told "Incorrect Password!"; Cancel ends
    // silently. True when the command may go on.
    static bool Gate(QWidget* parent, int language);
    // The comparison of the gate, after the dialog ended with result.
    static bool Accept(int result, const char* entry, int language);

    static constexpr std::size_t kBufferSize = 128;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    const CommandMap* GetCommandMap() const override;

private:
    void OnButtonOk() { OnOK(); }
    void OnButtonCancel() { OnCancel(); }

    char* m_pBuffer = nullptr;
    int m_nLanguage = 0;
};
