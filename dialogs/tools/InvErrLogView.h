#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/tools/FileChoice.h"
#include "dialogs/tools/ListPrint.h"
#include "plant/Records.h"
#include "platform/Time.h"
#include "uikit/Dialog.h"

class CDC;

// "Error History view": the fault and warning events of the error history
// file for a range of days; another error history file or a CSV written here
// may be imported, the range exported as CSV and the list printed. It never
// writes the error history file.
class CInvErrLogView : public CDialog {
public:
    explicit CInvErrLogView(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // The main menu's Error History command: the dialog in the document's language.
    static int Run(int language, QWidget* parent);

    void SetLanguage(int language);
    void SetFileChooser(CFileChoice::Chooser chooser) { m_chooser = std::move(chooser); }

    void LoadErrorFile(const std::string& path);
    void LoadCsvFile(const std::string& path);
    void OnFresh();
    void OnImport();
    // True when a file was written.
    bool ExportCsv();
    void OnPrint();
    // Draws one page of the list; true when another follows.
    bool PrintPage(CDC* dc, int page);

    std::string GetErrorText(uint32_t errorBits) const;
    static std::string FormatErrorValue(int bit, const InvErrRecord& record);

    const std::string& GetFilePath() const { return m_strFilePath; }
    const std::string& GetExportPath() const { return m_strExportPath; }
    int GetRowCount() const { return m_nRowCount; }
    CTime GetFrom() const;
    CTime GetTo() const;

    static constexpr int kMaxPath = 254;

protected:
    bool OnInitDialog() override;
    const CommandMap* GetCommandMap() const override;

private:
    std::optional<std::string> Choose(const CFileChoice::Request& request);
    void ShowFilePath();
    CListPrint::Layout PrintLayout() const;
    void OnExport() { ExportCsv(); }
    void OnOk() { OnOK(); }
    void OnButtonCancel() { OnCancel(); }

    int m_nLanguage = kLangEnglish;
    std::string m_strExportPath;
    std::string m_strFilePath;
    int m_nRowCount = 0;
    CListPrint::Pages m_printPages;  // where the pages of the printing under way start
    CFileChoice::Chooser m_chooser;
};
