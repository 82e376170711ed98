#pragma once
#include <QString>
#include <cstdint>

#include "plant/Records.h"
#include "uikit/Dialog.h"

class CCorvantaDoc;

// "Record Setting": the live request interval, the recording window and the
// intervals of the four history periods. Edits a working copy and writes the
// caller's block whole on OK.
class CDataSet : public CDialog {
public:
    explicit CDataSet(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // The working copy, the block that OK overwrites, and the message language.
    void SetSettings(const RecordSettings& settings, RecordSettings* target, int language);
    const RecordSettings& GetSettings() const { return m_Settings; }

    // What every caller runs: the dialog on a copy of the document's block;
    // on OK the block goes into the document under its lock, then to
    // Melrix.ini without it.
    static int Run(CCorvantaDoc& doc, QWidget* parent);

    // An edit's number: leading blanks, a sign and the digits that follow;
    // anything else reads as 0.
    static int64_t ReadNumber(const QString& text);

    static constexpr int kMinRequest = 10;
    static constexpr int kMaxRequest = 30;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    const CommandMap* GetCommandMap() const override;

private:
    // Steps 2 to 4 of the initialisation: every control from the working copy.
    void FillControls();
    void EnablePickers(bool enable);
    // An interval edit read back in seconds. An edit that still shows the
    // stored value keeps the stored seconds, so an interval that is not a
    // whole number of units survives a plain OK.
    int64_t ReadInterval(unsigned id, int64_t stored, int64_t unit) const;
    void Refuse(const std::string& text, const QString& caption);

    void OnAuto();
    void OnManual();
    void OnDeltaPosSpin(int delta);
    void OnDefault();
    void OnDefaultBtn() { OnDefault(); }
    void OnOKBtn() { OnOK(); }
    void OnCancelBtn() { OnCancel(); }

    RecordSettings m_Settings{};
    RecordSettings* m_pTarget = nullptr;
    int m_nLanguage = kLangEnglish;
};
