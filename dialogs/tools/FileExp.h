#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/tools/FileChoice.h"
#include "dialogs/tools/ListPrint.h"
#include "plant/Records.h"
#include "platform/Time.h"
#include "uikit/Dialog.h"

class CDC;

// "File Export/Import": lists the records of a history data file, or of a CSV
// file its export wrote, for a range of days; exports them again as CSV or as
// raw records, and prints the list. It reads files only.
class CFileExp : public CDialog {
public:
    explicit CFileExp(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // The main menu's Export/Import command: the dialog in the document's language.
    static int Run(int language, QWidget* parent);

    void SetLanguage(int language);
    // Tests answer the file dialogs here.
    void SetFileChooser(CFileChoice::Chooser chooser) { m_chooser = std::move(chooser); }

    void OnImport();
    void RefreshList();
    void LoadHistoryFile(const std::string& path);
    // True when a file was written.
    bool ExportData();
    void OnPrint();
    // Draws one page of the list; true when another follows.
    bool PrintPage(CDC* dc, int page);

    static std::string FormatFieldValue(int code, int32_t value);
    // The text up to the first separator.
    static std::string GetListToken(std::string_view text);
    static char GetListSeparator();

    const std::string& GetImportFileName() const { return m_strImportFile; }
    const std::string& GetExportFileName() const { return m_strExportFile; }
    void SetImportFileName(std::string name) { m_strImportFile = std::move(name); }
    int GetRowCount() const { return m_nRowCount; }
    // The day range of the pickers: From at 00:00:00, To at 23:59:59.
    CTime GetFrom() const;
    CTime GetTo() const;

    static constexpr int kColumnCount = 28;

protected:
    bool OnInitDialog() override;
    const CommandMap* GetCommandMap() const override;

private:
    std::optional<std::string> Choose(const CFileChoice::Request& request);
    void ShowFileName(const std::string& path);
    void ShowProgress(const std::string& text);
    // Shows why an action is refused; the progress line returns to the idle text.
    void Refuse(const std::string& text, const char* caption = "");
    // A count of records so far (pattern with %d), reported every tenth
    // record: made and set only when the label is repainted.
    void ShowCount(const std::string& pattern, int n);
    // Whether a repaint is due (a few a second); if so it counts as done.
    bool RepaintDue();
    void Repaint();
    CListPrint::Layout PrintLayout() const;
    void OnOk() { OnOK(); }
    void OnExport() { ExportData(); }

    int m_nPeriod = 0;
    int m_nDeviceCount = 0;
    int m_nLanguage = kLangEnglish;
    std::string m_strExportFile;
    std::string m_strImportFile;
    CListPrint::Pages m_printPages;  // where the pages of the printing under way start
    int m_nRowCount = 0;
    int64_t m_lastRepaintMs = -1000;  // the first text shows at once
    CFileChoice::Chooser m_chooser;
};
