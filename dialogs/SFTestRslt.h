#pragma once
#include <cstdint>
#include <string>

#include "uikit/Dialog.h"

class CCorvantaDoc;

// Follows an SMS test: its start text, each new status text, the time since
// opening, and the user's cancel.
class CSFTestRslt : public CDialog {
public:
    explicit CSFTestRslt(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // The test's status: a signed status byte and the text after it.
    void SetStatus(int8_t* status, const char* text) { m_pStatus = status; m_pText = text; }
    void SetLanguage(int language) { m_nLanguage = language; }

    // The Test SMS command: starts the test's worker, clears its status and
    // follows it.
    static int Run(CCorvantaDoc& doc, QWidget* parent);

    static std::string StartText(int language);
    const QString& GetLog() const { return m_strLog; }
    void Tick() { OnTimer(1); }
    static constexpr int kCancelPauseMs = 2000;

protected:
    bool OnInitDialog() override;
    void OnTimer(unsigned id) override;
    void OnCancel() override;
    const CommandMap* GetCommandMap() const override;

private:
    void OnButtonOk() { OnOK(); }
    void OnButtonCancel() { OnCancel(); }

    QString m_strLog;
    int8_t m_nLastStatus = 0;
    int8_t* m_pStatus = nullptr;
    const char* m_pText = nullptr;
    uint32_t m_nElapsed = 0;
    int m_nLanguage = 0;
};
