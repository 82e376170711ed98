// The two data-tool dialogs on screen in English, German and Chinese: no visible
// control overlaps another, no button or label text is cut, the list shows
// its rows. With TARX_SHOT_DIR set the windows are saved there as PNG
// with their printouts as PNG and PDF (TARX_SHOT_HISTORY and
// TARX_SHOT_ERRORS may name real files to show).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTreeView>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "dialogs/tools/FileExp.h"
#include "dialogs/tools/InvErrLogView.h"
#include "plant/store/ErrorHistoryFile.h"
#include "plant/store/HistoryFile.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDir.h"
#include "uikit/PrintJob.h"
#include "uikit/Wnd.h"

namespace fs = std::filesystem;

namespace {

struct Language {
    int index;
    const char* file;
    const char* name;
};
const Language kLanguages[] = {
    {kLangEnglish, "lang_eng.ini", "eng"}, {kLangGerman, "lang_ger.ini", "ger"}, {kLangChinese, "lang_chn.ini", "chn"}};

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

void UseLanguageFile(const char* file)
{
    g_strLangFile = std::string(TARX_SOURCE_DIR) + "/res/Language/" + file;
}

std::string HistoryFixture()
{
    if (!Env("TARX_SHOT_HISTORY").empty())
        return Env("TARX_SHOT_HISTORY");
    std::string bytes = CHistoryFile::Header(true);
    const CTime now = CTime::GetCurrentTime();
    for (int n = 0; n < 40; ++n) {
        HistRecord r{};
        r.time = now - int64_t(40 - n) * 300;
        r.temperature = int16_t(300 + n), r.Iac = uint16_t(40 + n), r.Vac = 2301, r.Fac = 4999, r.Pac = uint16_t(900 + n);
        r.ETotal = 123456, r.EToday = uint32_t(1200 + n), r.hTotal = 5000, r.Vpv1 = 3600, r.Ipv1 = 25;
        uint8_t buf[84] = {};
        CHistoryFile::Encode(r, 84, buf);
        bytes.append(reinterpret_cast<const char*>(buf), 84);
    }
    fs::create_directories("HistLog/Daily");
    testing_support::WriteFile("HistLog/Daily/A1234567.dat", bytes);
    return "HistLog/Daily/A1234567.dat";
}

std::string ErrorFixture()
{
    if (!Env("TARX_SHOT_ERRORS").empty())
        return Env("TARX_SHOT_ERRORS");
    std::string bytes = CErrorHistoryFile::Header();
    const CTime now = CTime::GetCurrentTime();
    for (int n = 0; n < 6; ++n) {
        InvErrRecord r{};
        std::strcpy(r.serial, n % 2 ? "A1234567" : "B7654321");
        r.start = (now - int64_t(6 - n) * 3600).GetTime();
        r.end = n == 5 ? CTime::Never().GetTime() : r.start + 600;
        r.code = n == 3 ? 4 : 2;
        r.errorBits = n == 3 ? 0 : 1u << (10 + n);
        if (n == 3)
            r.value1 = 10, r.value2 = 11, r.value3 = 12;
        uint8_t buf[48];
        CErrorHistoryFile::Encode(r, buf);
        bytes.append(reinterpret_cast<const char*>(buf), 48);
    }
    fs::create_directories("HistLog");
    testing_support::WriteFile("HistLog/InvErr.dat", bytes);
    return "HistLog/InvErr.dat";
}

// Visible controls of the window: none overlaps another, no text is cut.
void CheckLayout(QWidget* window, const std::string& what)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            controls.push_back(w);
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(window->rect().contains(controls[i]->geometry())) << what << " " << controls[i]->objectName().toStdString();
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << what << ": controls " << i << " and " << j << " overlap";
        QString text;
        int room = controls[i]->width();
        if (auto* b = qobject_cast<QAbstractButton*>(controls[i])) {
            text = b->text();
            room -= 6;
        } else if (auto* l = qobject_cast<QLabel*>(controls[i])) {
            text = l->text();
        }
        if (!text.isEmpty()) {
            EXPECT_LE(controls[i]->fontMetrics().horizontalAdvance(text), room) << what << ": \"" << text.toStdString() << "\" is cut";
        }
    }
}

void Save(QWidget* window, const std::string& name)
{
    const std::string dir = Env("TARX_SHOT_DIR");
    if (!dir.empty())
        window->grab().save(QString::fromStdString(dir + "/" + name + ".png"));
}

void SavePage(const PrintJob::PageFunction& draw, const std::string& name)
{
    const std::string dir = Env("TARX_SHOT_DIR");
    if (!dir.empty()) {
        PrintJob::RenderPage(QSize(1200, 1669), 0, draw).save(QString::fromStdString(dir + "/" + name + ".png"));
        PrintJob::PrintToPdf(QString::fromStdString(dir + "/" + name + ".pdf"), draw);
    }
}

} // namespace

TEST(DataToolLook, FileExportImport)
{
    testing_support::MessageBoxScript boxes;
    const std::string history = HistoryFixture();
    for (const Language& lang : kLanguages) {
        UseLanguageFile(lang.file);
        CFileExp dlg;
        dlg.SetLanguage(lang.index);
        dlg.SetFileChooser([&](const CFileChoice::Request&) { return std::optional<std::string>(history); });
        dlg.Create();
        dlg.Click(IDC_FE_IMPORT);
        QApplication::processEvents();
        QWidget* window = dlg.GetWindow();
        ASSERT_TRUE(window);
        EXPECT_GT(window->findChild<QTreeView*>()->model()->rowCount(), 0);
        CheckLayout(window, std::string("FileExp ") + lang.name);
        Save(window, std::string("FileExp_") + lang.name);
        SavePage([&](CDC& dc, int page) { return dlg.PrintPage(&dc, page); }, std::string("FileExpPrint_") + lang.name);
        dlg.DestroyWindow();
    }
    g_strLangFile.clear();
    EXPECT_TRUE(boxes.calls.empty());
}

TEST(DataToolLook, ErrorHistory)
{
    testing_support::MessageBoxScript boxes;
    const std::string errors = ErrorFixture();
    for (const Language& lang : kLanguages) {
        UseLanguageFile(lang.file);
        CInvErrLogView dlg;
        dlg.SetLanguage(lang.index);
        dlg.SetFileChooser([&](const CFileChoice::Request&) { return std::optional<std::string>(errors); });
        dlg.Create();
        dlg.Click(IDC_EL_IMPORT);
        QApplication::processEvents();
        QWidget* window = dlg.GetWindow();
        ASSERT_TRUE(window);
        EXPECT_GT(window->findChild<QTreeView*>()->model()->rowCount(), 0);
        CheckLayout(window, std::string("ErrorLog ") + lang.name);
        Save(window, std::string("ErrorLog_") + lang.name);
        SavePage([&](CDC& dc, int page) { return dlg.PrintPage(&dc, page); }, std::string("ErrorLogPrint_") + lang.name);
        dlg.DestroyWindow();
    }
    g_strLangFile.clear();
    EXPECT_TRUE(boxes.calls.empty());
}

namespace {

// Records the texts a label shows each time it is painted.
class PaintWatch : public QObject {
public:
    std::vector<std::string> painted;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.push_back(static_cast<QLabel*>(watched)->text().toStdString());
        return false;
    }
};

} // namespace

TEST(DataToolLook, ProgressShowsWhileALongFileLoads)
{
    testing_support::MessageBoxScript boxes;
    // A year of five-minute records.
    std::string bytes = CHistoryFile::Header(false);
    const CTime start(2025, 1, 1, 0, 0, 0);
    uint8_t buf[48] = {};
    for (int n = 0; n < 365 * 288; ++n) {
        HistRecord r{};
        r.time = start + int64_t(n) * 300;
        r.temperature = 250;
        CHistoryFile::Encode(r, 48, buf);
        bytes.append(reinterpret_cast<const char*>(buf), 48);
    }
    testing_support::WriteFile("year.dat", bytes);
    CFileExp dlg;
    dlg.SetFileChooser([](const CFileChoice::Request&) { return std::optional<std::string>("year.dat"); });
    dlg.Create();
    dlg.SetDateTime(IDC_FE_FROM, start.GetTime());
    dlg.SetDateTime(IDC_FE_TO, CTime(2025, 12, 31, 12, 0, 0).GetTime());
    QApplication::processEvents();
    QLabel* progress = nullptr;
    for (QLabel* l : dlg.GetWindow()->findChildren<QLabel*>())
        if (CWnd::GetDlgCtrlID(l) == IDC_FE_PROGRESS)
            progress = l;
    ASSERT_TRUE(progress);
    PaintWatch watch;
    progress->installEventFilter(&watch);
    dlg.Click(IDC_FE_IMPORT);
    EXPECT_EQ(dlg.GetRowCount(), 365 * 288);
    ASSERT_FALSE(watch.painted.empty());
    // Painted before the load ended, not only once it was over.
    EXPECT_EQ(watch.painted.front(), "Loading ...");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_FE_PROGRESS).toStdString(), "Loading .... 105120 records OK");
    dlg.DestroyWindow();
}
