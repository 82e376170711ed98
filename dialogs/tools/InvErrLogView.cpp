#include "dialogs/tools/InvErrLogView.h"

#include <algorithm>
#include <filesystem>

#include "plant/store/ErrorLogTable.h"
#include "dialogs/tools/TableRows.h"
#include "plant/store/HistoryTable.h"
#include "lang/LangText.h"
#include "platform/BinaryFile.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "plant/DocLanguage.h"
#include "uikit/DC.h"
#include "uikit/MessageBox.h"
#include "uikit/PrintJob.h"

namespace {

constexpr int kWidths[CErrorLogTable::kColumns] = {10, 15, 15, 14, 60, 20};
constexpr int kPrintWidths[CErrorLogTable::kColumns] = {16, 25, 25, 25, 45, 30};

void Message(const std::string& text)
{
    MessageBox(QString::fromStdString(text), QString(), MB_OK);
}

std::string FillPath(std::string pattern, const std::string& path)
{
    const size_t at = pattern.find("%s");
    return at == std::string::npos ? pattern : pattern.replace(at, 2, path);
}



} // namespace

CInvErrLogView::CInvErrLogView(QWidget* parent) : CDialog(Template(), parent) {}

DialogTemplate CInvErrLogView::Template()
{
    DialogTemplate t;
    t.idd = IDD_INV_ERR_LOG;
    t.caption = QStringLiteral("Error History view");
    t.cx = 552;
    t.cy = 183;
    t.controls = {
        {IDC_EL_FROM_LABEL, ControlKind::Static, "Date  From:", 11, 13, 44, 8},
        {IDC_EL_FROM, ControlKind::DateTimePicker, "", 58, 11, 60, 12},
        {IDC_EL_TO_LABEL, ControlKind::Static, "To :", 130, 13, 20, 8},
        {IDC_EL_TO, ControlKind::DateTimePicker, "", 153, 11, 60, 12},
        {IDC_EL_BLANK, ControlKind::Static, "", 233, 13, 21, 9},
        {IDC_EL_FILE, ControlKind::Static, "", 268, 13, 261, 13},
        {IDC_EL_LIST, ControlKind::ListView, "", 7, 30, 538, 112},
        {IDC_EL_INV_LABEL, ControlKind::Static, "Inverter :", 7, 152, 30, 8},
        {IDC_EL_INVERTER, ControlKind::ComboBox, "", 47, 150, 60, 120},
        {IDC_EL_CANCEL, ControlKind::PushButton, "Cancel", 250, 155, 31, 12},
        {IDC_EL_PRINT, ControlKind::PushButton, "Print", 293, 155, 40, 12},
        {IDC_EL_FRESH, ControlKind::PushButton, "Fresh", 345, 155, 40, 12},
        {IDC_EL_IMPORT, ControlKind::PushButton, "Import", 397, 155, 40, 12},
        {IDC_EL_EXPORT, ControlKind::PushButton, "Export", 449, 155, 40, 12},
        {IDC_EL_OK, ControlKind::DefPushButton, "OK", 501, 155, 30, 12},
    };
    return t;
}

const CommandMap* CInvErrLogView::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_EL_CANCEL, &CInvErrLogView::OnButtonCancel),
        ON_COMMAND(IDC_EL_PRINT, &CInvErrLogView::OnPrint),
        ON_COMMAND(IDC_EL_FRESH, &CInvErrLogView::OnFresh),
        ON_COMMAND(IDC_EL_IMPORT, &CInvErrLogView::OnImport),
        ON_COMMAND(IDC_EL_EXPORT, &CInvErrLogView::OnExport),
        ON_COMMAND(IDC_EL_OK, &CInvErrLogView::OnOk),
    });
    return &map;
}

int CInvErrLogView::Run(int language, QWidget* parent)
{
    CInvErrLogView dialog(parent);
    dialog.SetLanguage(language);
    return dialog.DoModal();
}

void CInvErrLogView::SetLanguage(int language)
{
    m_nLanguage = EffectiveLanguage(language);
}

bool CInvErrLogView::OnInitDialog()
{
    const int width = GetListClientWidth(IDC_EL_LIST);
    for (int c = 0; c < CErrorLogTable::kColumns; ++c)
        InsertColumn(IDC_EL_LIST, c, QString::fromStdString(GetErrorLogColumnText(c, m_nLanguage)), width * kWidths[c] / 100);
    // The serial is what names the inverter: never shown cut.
    KeepCellsWhole(IDC_EL_LIST, 0);
    SetDateTime(IDC_EL_FROM, CTime::GetCurrentTime().GetTime() - 30 * 86400);
    m_strFilePath = (platform::CurrentDirectory() / "HistLog" / "InvErr.dat").string();
    ShowFilePath();
    LoadErrorFile(m_strFilePath);
    TranslateDialog(this, IDD_INV_ERR_LOG);
    return true;
}

CTime CInvErrLogView::GetFrom() const
{
    return CHistoryTable::DayAt(GetDateTime(IDC_EL_FROM), 0, 0, 0);
}

CTime CInvErrLogView::GetTo() const
{
    return CHistoryTable::DayAt(GetDateTime(IDC_EL_TO), 23, 59, 59);
}

std::string CInvErrLogView::GetErrorText(uint32_t errorBits) const
{
    return CErrorLogTable::GetErrorText(errorBits, m_nLanguage);
}

std::string CInvErrLogView::FormatErrorValue(int bit, const InvErrRecord& record)
{
    return CErrorLogTable::FormatErrorValue(bit, record);
}

std::optional<std::string> CInvErrLogView::Choose(const CFileChoice::Request& request)
{
    if (m_chooser)
        return m_chooser(request);
    return CFileChoice::Ask(GetWindow() ? GetWindow() : GetParentWindow(), request);
}

void CInvErrLogView::ShowFilePath()
{
    const QString label = QString::fromStdString(GetLangStr_ErrorLogFile(m_nLanguage));
    const QString path = QString::fromStdString(m_strFilePath);
    SetDlgItemText(IDC_EL_FILE, path.size() < 60 ? label + " : " + path : label + " : ..." + path.right(60));
}

void CInvErrLogView::LoadErrorFile(const std::string& path)
{
    m_nRowCount = 0;
    std::string bytes;
    if (!CHistoryTable::ReadLocked(path, &bytes))
        return;
    auto rows = std::make_shared<CTextTable>(CErrorLogTable::kColumns);
    if (CErrorLogTable::LoadErrorFile(bytes, GetFrom(), GetTo(), m_nLanguage, rows.get()) != CErrorLogTable::Result::Ok) {
        Message(GetLangStr_FileImportedError(m_nLanguage));
        return;
    }
    SetRows(IDC_EL_LIST, std::make_shared<CTableRows<CTextTable>>(rows));
    m_nRowCount = int(rows->RowCount());
}

void CInvErrLogView::LoadCsvFile(const std::string& path)
{
    m_nRowCount = 0;
    std::string bytes;
    if (!CHistoryTable::ReadFile(path, &bytes)) {
        Message(FillPath(GetLangStr_FileNotExist(m_nLanguage), path));
        return;
    }
    auto rows = std::make_shared<CTextTable>(CErrorLogTable::kColumns);
    CErrorLogTable::LoadCsv(bytes, GetFrom(), GetTo(), platform::ListSeparator(),
                            m_nLanguage == kLangChinese ? platform::Codepage::Gbk : platform::Codepage::Windows1252,
                            rows.get());
    SetRows(IDC_EL_LIST, std::make_shared<CTableRows<CTextTable>>(rows));
    m_nRowCount = int(rows->RowCount());
}

void CInvErrLogView::OnFresh()
{
    if (CHistoryTable::ContainsNoCase(m_strFilePath, ".DAT"))
        LoadErrorFile(m_strFilePath);
    else
        LoadCsvFile(m_strFilePath);
}

void CInvErrLogView::OnImport()
{
    const std::optional<std::string> chosen = Choose({false, "dat", "*.dat", GetLangStr_ErrorLogImportFilter(m_nLanguage)});
    if (!chosen)
        return;
    if (chosen->empty()) {
        Message(GetLangStr_AssignFileName(m_nLanguage));
        return;
    }
    m_strFilePath = std::string(platform::CutUtf8(*chosen, kMaxPath));
    ShowFilePath();
    OnFresh();
}

bool CInvErrLogView::ExportCsv()
{
    const std::optional<std::string> chosen = Choose({true, "csv", "InvErr.csv", GetLangStr_ErrorLogExportFilter(m_nLanguage)});
    if (!chosen)
        return false;
    if (chosen->empty()) {
        Message(GetLangStr_AssignFileName(m_nLanguage));
        return false;
    }
    m_strExportPath = *chosen;
    std::string bytes;
    if (!CHistoryTable::ReadLocked(m_strFilePath, &bytes)) {
        Message(platform::Format(GetLangStr_ErrorLogOpenFail(m_nLanguage).c_str(), m_strFilePath.c_str()));
        return false;
    }
    // Writing over the file being read would lose it.
    std::error_code ec;
    if (std::filesystem::equivalent(m_strExportPath, m_strFilePath, ec) && !ec) {
        Message(GetLangStr_AssignFileName(m_nLanguage));
        return false;
    }
    const std::string csv =
        CErrorLogTable::ExportCsv(bytes, GetFrom(), GetTo(), m_nLanguage, platform::ListSeparator());
    // Written aside and renamed, so a failed write leaves no partial file behind.
    if (!platform::ReplaceFile(m_strExportPath, csv, ".part")) {
        Message(m_strExportPath + " : " + GetLangStr_Fail(m_nLanguage));
        return false;
    }
    return true;
}

CListPrint::Layout CInvErrLogView::PrintLayout() const
{
    const CTime from = GetFrom(), to = GetTo();
    CListPrint::Layout layout;
    layout.headingFont = MakeFont(QStringLiteral("Arial"), 72, 700);
    layout.tableFont = MakeFont(QStringLiteral("Arial"), 56, 700);
    layout.heading.push_back({QPoint(120, 150), QStringLiteral("File Name:") + QString::fromStdString(m_strFilePath)});
    layout.heading.push_back(
        {QPoint(120, 250), QString::fromStdString(platform::Format("Date: from %d/%02d/%02d to %d/%02d/%02d",
                                                                   from.GetYear(), from.GetMonth(), from.GetDay(),
                                                                   to.GetYear(), to.GetMonth(), to.GetDay()))});
    for (int c = 0; c < CErrorLogTable::kColumns; ++c) {
        layout.titles.append(QString::fromStdString(GetErrorLogPrintColumnText(c, m_nLanguage)));
        layout.advances.push_back(kPrintWidths[c] * 27.27);
    }
    layout.firstTitleX = 120;
    layout.titleX = 40;
    layout.rowX = 40;
    layout.pageLabel = QString::fromStdString(GetLangStr_Page(m_nLanguage)) + QStringLiteral(":%1");
    return layout;
}

bool CInvErrLogView::PrintPage(CDC* dc, int page)
{
    return CListPrint::DrawPage(*dc, page, PrintLayout(), GetItemCount(IDC_EL_LIST),
                                [this](int row, int column) { return GetItemText(IDC_EL_LIST, row, column); },
                                m_printPages);
}

void CInvErrLogView::OnPrint()
{
    if (m_strFilePath.empty()) {
        Message(GetLangStr_AssignFileName(m_nLanguage));
        return;
    }
    PrintJob::PrintWithDialog(GetWindow() ? GetWindow() : GetParentWindow(),
                              [this](CDC& dc, int page) { return PrintPage(&dc, page); });
}
