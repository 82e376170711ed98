#include "dialogs/tools/FileExp.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "plant/store/HistoryTable.h"
#include "dialogs/tools/TableRows.h"
#include "lang/LangText.h"
#include "platform/BinaryFile.h"
#include "platform/FileWriter.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "plant/DocLanguage.h"
#include "uikit/BusyScope.h"
#include "uikit/DC.h"
#include "uikit/MessageBox.h"
#include "uikit/PrintJob.h"

using platform::Format;

namespace {

// Width of each list column in percent of the list's client width.
constexpr int kColumnWidths[CFileExp::kColumnCount] = {15, 9, 8, 8, 8, 8, 8, 12, 12, 12, 10, 9, 9, 9,
                                                       8, 8, 8, 9, 9, 9, 8, 8, 8, 9, 9, 9, 9, 9};
// Width of each printed column in characters.
constexpr int kPrintWidths[CFileExp::kColumnCount] = {16, 9, 7, 7, 8, 7, 13, 13, 10, 9, 9, 9, 8, 8,
                                                      8, 9, 9, 9, 8, 8, 8, 9, 9, 9, 10, 10, 14, 14};

constexpr const char* kExportFilter = "CSV Files (*.csv)|*.csv|Data Files (*.dat)|*.dat||";

// The program fills the fields in with one argument; a text from a table never acts as a format.
std::string FillNumber(const std::string& pattern, int n)
{
    std::string out = pattern;
    const size_t at = out.find("%d");
    return at == std::string::npos ? out : out.replace(at, 2, std::to_string(n));
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}


platform::Codepage LegacyOf(int language)
{
    return language == kLangChinese ? platform::Codepage::Gbk : platform::Codepage::Windows1252;
}

// Local midnight of a time's day plus the given time of day.

} // namespace

CFileExp::CFileExp(QWidget* parent) : CDialog(Template(), parent) {}

void CFileExp::SetLanguage(int language)
{
    m_nLanguage = EffectiveLanguage(language);
}

DialogTemplate CFileExp::Template()
{
    DialogTemplate t;
    t.idd = IDD_FILE_EXP;
    t.caption = QStringLiteral("File Export/Import");
    t.cx = 636;
    t.cy = 238;
    // The controls that do nothing and lie under the list stay hidden.
    t.controls = {
        {IDC_FE_FROM_LABEL, ControlKind::Static, "Date  From:", 11, 12, 38, 8},
        {IDC_FE_FROM, ControlKind::DateTimePicker, "", 50, 11, 60, 12},
        {IDC_FE_TO_LABEL, ControlKind::Static, "To :", 115, 13, 13, 8},
        {IDC_FE_TO, ControlKind::DateTimePicker, "", 130, 11, 60, 13},
        {IDC_FE_FILE_LABEL, ControlKind::Static, "File :", 208, 14, 17, 8},
        {IDC_FE_FILE, ControlKind::Static, "", 230, 13, 379, 10},
        {IDC_FE_LIST, ControlKind::ListView, "", 7, 27, 622, 175},
        {IDC_FE_PERIOD, ControlKind::DropList, "", 195, 170, 53, 120, WS_HIDDEN},
        {IDC_FE_DEVICE, ControlKind::DropList, "", 261, 174, 60, 120, WS_HIDDEN},
        {IDC_FE_EDIT, ControlKind::Edit, "", 14, 185, 157, 12, WS_HIDDEN},
        {IDC_FE_BROWSE, ControlKind::PushButton, "...", 180, 185, 18, 12, WS_HIDDEN},
        {IDC_FE_FOLDER, ControlKind::DropList, "", 171, 190, 72, 120, WS_HIDDEN},
        {IDC_FE_BACKUP_DIR, ControlKind::PushButton, "Backup Directory", 16, 198, 69, 15, WS_HIDDEN},
        {IDC_FE_PROGRESS, ControlKind::Static, "", 15, 211, 155, 9},
        {IDC_FE_PRINT, ControlKind::PushButton, "Print", 373, 210, 40, 12},
        {IDC_FE_FRESH, ControlKind::PushButton, "Fresh", 427, 210, 40, 12},
        {IDC_FE_IMPORT, ControlKind::PushButton, "Import", 479, 210, 40, 12},
        {IDC_FE_EXPORT, ControlKind::PushButton, "Export", 533, 210, 40, 12},
        {IDC_FE_OK, ControlKind::DefPushButton, "OK", 585, 210, 35, 12},
    };
    return t;
}

const CommandMap* CFileExp::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_FE_PRINT, &CFileExp::OnPrint),
        ON_COMMAND(IDC_FE_FRESH, &CFileExp::RefreshList),
        ON_COMMAND(IDC_FE_IMPORT, &CFileExp::OnImport),
        ON_COMMAND(IDC_FE_EXPORT, &CFileExp::OnExport),
        ON_COMMAND(IDC_FE_OK, &CFileExp::OnOk),
    });
    return &map;
}

int CFileExp::Run(int language, QWidget* parent)
{
    CFileExp dialog(parent);
    dialog.SetLanguage(language);
    return dialog.DoModal();
}

bool CFileExp::OnInitDialog()
{
    ResetContent(IDC_FE_DEVICE);
    m_nDeviceCount = 0;
    ResetContent(IDC_FE_PERIOD);
    for (const char* period : {"Daily", "Weekly", "Monthly", "Yearly"})
        AddString(IDC_FE_PERIOD, QString::fromLatin1(period));
    SetCurSel(IDC_FE_PERIOD, m_nPeriod);

    const CTime now = CTime::GetCurrentTime();
    const CTime to = CHistoryTable::DayAt(now.GetTime(), 23, 59, 59);
    SetDateTime(IDC_FE_TO, to.GetTime());
    SetDateTime(IDC_FE_FROM, CHistoryTable::DayAt(to.GetTime() - 7 * 86400, 0, 0, 0).GetTime());

    const int width = GetListClientWidth(IDC_FE_LIST);
    const int lang = std::clamp(m_nLanguage, 0, 5);
    for (int c = 0; c < kColumnCount; ++c)
        InsertColumn(IDC_FE_LIST, c, QString::fromStdString(GetHistoryColumnText(c, lang)), width * kColumnWidths[c] / 100,
                     lang != kLangChinese);

    TranslateDialog(this, IDD_FILE_EXP);
    return true;
}

std::string CFileExp::FormatFieldValue(int code, int32_t value)
{
    return CHistoryTable::FormatFieldValue(code, value);
}

std::string CFileExp::GetListToken(std::string_view text)
{
    return std::string(text.substr(0, text.find(GetListSeparator())));
}

char CFileExp::GetListSeparator()
{
    return platform::ListSeparator();
}

CTime CFileExp::GetFrom() const
{
    return CHistoryTable::DayAt(GetDateTime(IDC_FE_FROM), 0, 0, 0);
}

CTime CFileExp::GetTo() const
{
    return CHistoryTable::DayAt(GetDateTime(IDC_FE_TO), 23, 59, 59);
}

std::optional<std::string> CFileExp::Choose(const CFileChoice::Request& request)
{
    if (m_chooser)
        return m_chooser(request);
    return CFileChoice::Ask(GetWindow() ? GetWindow() : GetParentWindow(), request);
}

void CFileExp::Refuse(const std::string& text, const char* caption)
{
    // Nothing goes on after a refusal: the line must not keep "Saving ..." or "Loading ...".
    ShowProgress(GetStatusIdleText(std::clamp(m_nLanguage, 0, 5)));
    MessageBox(QString::fromStdString(text), QString::fromUtf8(caption), MB_OK);
}

void CFileExp::ShowFileName(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    SetDlgItemText(IDC_FE_FILE, name.size() < 40 ? name : QStringLiteral("...") + name.right(40));
}

void CFileExp::ShowProgress(const std::string& text)
{
    SetDlgItemText(IDC_FE_PROGRESS, QString::fromStdString(text));
    if (RepaintDue())
        Repaint();
}

void CFileExp::ShowCount(const std::string& pattern, int n)
{
    // A text that is not painted would only cost its fitting.
    if (!RepaintDue())
        return;
    SetDlgItemText(IDC_FE_PROGRESS, QString::fromStdString(FillNumber(pattern, n)));
    Repaint();
}

bool CFileExp::RepaintDue()
{
    // A year of records changes the text thousands of times: repaint a few times a second.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    if (clock.elapsed() - m_lastRepaintMs < 50)
        return false;
    m_lastRepaintMs = clock.elapsed();
    return true;
}

void CFileExp::Repaint()
{
    UpdateWindow();
    // The other windows keep painting and their timers running too.
    BusyScope::Pump();
}

void CFileExp::OnImport()
{
    const std::filesystem::path cwd = platform::CurrentDirectory();
    const std::optional<std::string> chosen =
        Choose({false, "dat", "*.dat", GetLangStr_HistoryImportFilter(std::clamp(m_nLanguage, 0, 5))});
    if (!chosen)
        return;
    std::error_code ec;
    std::filesystem::current_path(cwd, ec);
    m_strImportFile = *chosen;
    if (m_strImportFile.empty()) {
        Refuse(GetLangStr_ImportFileName(m_nLanguage));
        return;
    }
    ShowFileName(m_strImportFile);
    RefreshList();
}

void CFileExp::RefreshList()
{
    m_nRowCount = 0;
    const int lang = std::clamp(m_nLanguage, 0, 5);
    if (m_strImportFile.empty()) {
        Refuse(GetLangStr_ImportFileName(lang));
        return;
    }
    const std::string& name = m_strImportFile;
    if (CHistoryTable::ContainsNoCase(name, "SENSOR.DAT")) {
        Refuse(GetLangStr_FileFormatIncorrect(lang));
        return;
    }
    std::string path = m_strImportFile;
    if (!CHistoryTable::ContainsNoCase(name, ".DAT") && !CHistoryTable::ContainsNoCase(name, ".CSV"))
        path += ".dat";
    if (CHistoryTable::ContainsNoCase(path, ".DAT")) {
        LoadHistoryFile(path);
        return;
    }
    std::string bytes;
    if (!CHistoryTable::ReadFile(path, &bytes)) {
        const std::string pattern = GetLangStr_FileNotExist(m_nLanguage);
        const size_t at = pattern.find("%s");
        Refuse(at == std::string::npos ? pattern : std::string(pattern).replace(at, 2, path));
        return;
    }
    if (bytes.substr(0, 9) != "     Time") {
        Refuse(GetLangStr_FileFormatIncorrect(lang));
        return;
    }
    const BusyScope busy;
    ShowProgress("Loading ...");
    DeleteAllItems(IDC_FE_LIST);
    auto rows = std::make_shared<CTextTable>(kColumnCount);
    const std::string loading = GetLangStr_LoadingRecords(lang);
    CHistoryTable::LoadCsv(bytes, GetFrom(), GetTo(), GetListSeparator(), LegacyOf(m_nLanguage), rows.get(),
                           [&](int n) { ShowCount(loading, n); });
    SetRows(IDC_FE_LIST, std::make_shared<CTableRows<CTextTable>>(rows));
    m_nRowCount = int(rows->RowCount());
    ShowProgress(FillNumber(GetLangStr_LoadedRecords(lang), m_nRowCount));
    UpdateWindow();
}

void CFileExp::LoadHistoryFile(const std::string& path)
{
    const int lang = std::clamp(m_nLanguage, 0, 5);
    ShowFileName(path);
    DeleteAllItems(IDC_FE_LIST);
    m_nRowCount = 0;
    std::string bytes;
    if (!CHistoryTable::ReadLocked(path, &bytes))
        return;
    if (!CHistoryTable::RecordSizeOf(bytes)) {
        Refuse(GetLangStr_FileImportedError(lang));
        return;
    }
    auto listing = std::make_shared<CHistoryTable::Listing>();
    std::optional<BusyScope> busy(std::in_place);  // over before any message
    ShowProgress("Loading ...");
    const std::string loading = GetLangStr_LoadingHistoryRecords(lang);
    const CHistoryTable::Result result = CHistoryTable::LoadHistory(std::move(bytes), GetFrom(), GetTo(), listing.get(),
                                                                    [&](int n) { ShowCount(loading, n); });
    busy.reset();
    if (result != CHistoryTable::Result::Ok) {
        Refuse(GetLangStr_FileFormatError(lang));
        return;
    }
    SetRows(IDC_FE_LIST, std::make_shared<CTableRows<CHistoryTable::Listing>>(listing));
    m_nRowCount = int(listing->RowCount());
    ShowProgress(FillNumber(GetLangStr_LoadedHistoryRecords(lang), m_nRowCount));
    UpdateWindow();
}

bool CFileExp::ExportData()
{
    const int lang = std::clamp(m_nLanguage, 0, 5);
    if (m_strImportFile.empty()) {
        Refuse(GetLangStr_ImportFileFirst(lang), "TARX");
        return false;
    }
    const std::filesystem::path cwd = platform::CurrentDirectory();
    std::string base = m_strImportFile;
    const std::string upper = Upper(base);
    size_t cut = upper.find(".DAT");
    if (cut == std::string::npos)
        cut = upper.find(".CSV");
    if (cut != std::string::npos)
        base.resize(cut);
    const std::optional<std::string> chosen = Choose({true, "csv", base + ".csv", kExportFilter});
    if (!chosen)
        return false;
    std::error_code ec;
    std::filesystem::current_path(cwd, ec);
    m_strExportFile = *chosen;
    if (m_strExportFile.empty()) {
        Refuse(GetLangStr_ExportFileName(lang));
        return false;
    }
    // Writing over the file being read would lose it.
    if (std::filesystem::equivalent(m_strExportFile, m_strImportFile, ec) && !ec) {
        Refuse(GetLangStr_ExportFileName(lang));
        return false;
    }
    const CTime from = GetFrom(), to = GetTo();
    const bool raw = CHistoryTable::ContainsNoCase(m_strExportFile, ".DAT");

    std::string sensor;
    const std::filesystem::path importPath(m_strImportFile);
    if (importPath.has_parent_path())
        CHistoryTable::ReadLocked(importPath.parent_path() / "sensor.dat", &sensor);
    std::string bytes;
    errno = 0;
    if (!CHistoryTable::ReadLocked(importPath, &bytes)) {
        const int cause = errno;
        Refuse(Format(GetLangStr_RawDataOpenFail(lang).c_str(), m_strImportFile.c_str(), cause));
        return false;
    }
    std::optional<BusyScope> busy(std::in_place);  // over before any message
    ShowProgress("Saving ...");
    // Written aside and renamed, so a failed write leaves no partial file behind.
    platform::FileWriter file(m_strExportFile, ".part");
    int count = 0;
    const std::string saving = GetLangStr_SavingRecords(lang);
    const auto result = CHistoryTable::Export(
        bytes, sensor, from, to, raw, m_nLanguage == kLangGerman, GetListSeparator(),
        [&file](std::string_view piece) { return file.Write(piece); }, &count,
        [&](int n) { ShowCount(saving, n); });
    const bool written = result == CHistoryTable::Result::Ok && file.Commit();
    busy.reset();
    if (result == CHistoryTable::Result::BadHeader) {
        // A CSV file, or any other that is no history data file.
        Refuse(GetLangStr_ExportHistoryOnly(lang));
        return false;
    }
    if (!written) {
        Refuse(m_strExportFile + " : " + GetLangStr_Fail(m_nLanguage));
        return false;
    }
    ShowProgress(FillNumber(GetLangStr_SavedRecords(lang), count));
    UpdateWindow();
    return true;
}

CListPrint::Layout CFileExp::PrintLayout() const
{
    const CTime from = GetFrom(), to = GetTo();
    const int lang = m_nLanguage;
    CListPrint::Layout layout;
    layout.headingFont = MakeFont(QStringLiteral("Arial"), 80, 700);
    // Sized to the column unit as the error history's print is (56 for 27.27):
    // at 46 the times and totals ran into their neighbours.
    layout.tableFont = MakeFont(QStringLiteral("Arial"), 35, 700);
    const QString name = QString::fromStdString(m_strImportFile);
    layout.heading.push_back({QPoint(40, 150), QString::fromStdString(GetLangStr_PrintFileName(lang)) + name});
    const std::string datePattern = GetLangStr_PrintDateRange(lang);
    char date[160];
    std::snprintf(date, sizeof date, datePattern.c_str(), from.GetYear(), from.GetMonth(), from.GetDay(), to.GetYear(),
                  to.GetMonth(), to.GetDay());
    layout.heading.push_back({QPoint(40, 250), QString::fromUtf8(date)});
    for (int c = 0; c < kColumnCount; ++c) {
        layout.titles.append(QString::fromStdString(GetHistoryPrintColumnText(c, lang)));
        layout.advances.push_back(kPrintWidths[c] * 17.01);
    }
    layout.firstTitleX = layout.titleX = layout.rowX = 32;
    layout.pageLabel = QString::fromStdString(GetLangStr_PrintPage(lang));
    return layout;
}

bool CFileExp::PrintPage(CDC* dc, int page)
{
    return CListPrint::DrawPage(*dc, page, PrintLayout(), GetItemCount(IDC_FE_LIST),
                                [this](int row, int column) { return GetItemText(IDC_FE_LIST, row, column); },
                                m_printPages);
}

void CFileExp::OnPrint()
{
    PrintJob::PrintWithDialog(GetWindow() ? GetWindow() : GetParentWindow(),
                              [this](CDC& dc, int page) { return PrintPage(&dc, page); });
}
