#pragma once
#include <QWidget>
#include <string>

#include "plant/Records.h"
#include "uikit/Dialog.h"

class CCorvantaDoc;

// Sets an inverter's maximum output power, 10 to 100 percent, and waits a
// bounded time for the worker that serves the inverter to send it.
class CInvPLSet : public CDialog {
public:
    explicit CInvPLSet(QWidget* parent = nullptr);

    static DialogTemplate Template();

    void SetTitle(const std::string& title) { m_szTitle = title; }
    void SetLanguage(int language) { m_nLanguage = language; }
    void SetInverter(CCorvantaDoc* doc, InvRecord* inv);

    static void Run(CCorvantaDoc& doc, InvRecord& inv, const std::string& title, QWidget* parent);

    static constexpr int kWaitStep = 100;
    static constexpr int kWaitSteps = 30;

    void OnSetting();

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnSetting(); }
    const CommandMap* GetCommandMap() const override;

private:
    void OnButtonCancel() { OnCancel(); }

    std::string m_szTitle;
    int m_nLanguage = 0;
    CCorvantaDoc* m_pDoc = nullptr;
    InvRecord* m_pInverter = nullptr;
};
