#pragma once
#include "plant/Records.h"
#include "uikit/Dialog.h"

class CCorvantaDoc;

// Which reports go out when and to whom. Nothing sends them: the dialog only
// keeps the settings. OK writes the target block.
class CReportSet : public CDialog {
public:
    explicit CReportSet(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // The working copy and the block OK writes (read for the send time too).
    void SetConfig(const ReportConfig& config, ReportConfig* target);
    void SetLanguage(int language) { m_nLanguage = language; }

    // The Report command: the dialog on a copy of the document's block; on
    // OK the block goes into the document under its lock and to Melrix.ini
    // without it.
    static int Run(CCorvantaDoc& doc, QWidget* parent);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    const CommandMap* GetCommandMap() const override;

private:
    void EnableMail(bool enable);
    void EnableSms(bool enable);
    void OnRoutine();
    void OnWarning();
    void OnFailure();
    void OnEmail();
    void OnSms();
    void OnButtonOk() { OnOK(); }
    void OnButtonCancel() { OnCancel(); }

    ReportConfig m_Config{};
    ReportConfig* m_pTarget = nullptr;
    int m_nLanguage = kLangEnglish;
};
