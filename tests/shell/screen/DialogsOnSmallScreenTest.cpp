// Every dialog of the program on a screen of 1024 x 768, in English, German
// and Chinese: each opens wholly on the screen's available area, with every
// button inside its window (or its contents scroll).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <string>
#include <vector>

#include "dialogs/BmpDialog.h"
#include "dialogs/ChnSel.h"
#include "dialogs/ComSet.h"
#include "dialogs/DLMemSts.h"
#include "dialogs/DLUDataSet.h"
#include "dialogs/DLUNetSet.h"
#include "dialogs/DataSet.h"
#include "dialogs/DlgAboutDLU.h"
#include "dialogs/DlgGetProgressCtrl.h"
#include "dialogs/InvGroupSet.h"
#include "dialogs/InvPFSet.h"
#include "dialogs/InvPLSet.h"
#include "dialogs/InvParaSet.h"
#include "dialogs/PVOutputSet.h"
#include "dialogs/PassWord.h"
#include "dialogs/ReportSet.h"
#include "dialogs/SFTestRslt.h"
#include "dialogs/tools/FileExp.h"
#include "dialogs/tools/InvErrLogView.h"
#include "graphs/GraphInvSet.h"
#include "graphs/HistSet.h"
#include "shell/AboutDlg.h"
#include "uikit/Dialog.h"
#include "uikit/LangFile.h"

namespace {

// The offscreen platform takes its screens from a file, read when the
// application starts; another platform keeps its own screen.
const bool g_smallScreen = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TARX_SOURCE_DIR "/tests/shell/screen/screen-1024x768.json");
    return true;
}();

struct Named {
    const char* name;
    DialogTemplate dialogTemplate;
};

std::vector<Named> EveryDialog()
{
    return {
        {"About", CAboutDlg::Template()},
        {"Bmp", CBmpDialog::Template()},
        {"ChnSel", CChnSel::Template()},
        {"ComSet", CComSet::Template()},
        {"DLMemSts", CDLMemSts::Template()},
        {"DLUDataSet", CDLUDataSet::Template()},
        {"DLUNetSet", CDLUNetSet::Template()},
        {"DataSet", CDataSet::Template()},
        {"DlgAboutDLU", CDlgAboutDLU::Template()},
        {"DlgGetProgressCtrl", CCDlgGetProgressCtrl::Template()},
        {"FileExp", CFileExp::Template()},
        {"GraphInvSet", CGraphInvSet::Template()},
        {"HistSet", CHistSet::Template(false)},
        {"HistSet backup", CHistSet::Template(true)},
        {"InvErrLogView", CInvErrLogView::Template()},
        {"InvGroupSet", CInvGroupSet::Template()},
        {"InvPFSet", CInvPFSet::Template()},
        {"InvPLSet", CInvPLSet::Template()},
        {"InvParaSet", CInvParaSet::Template()},
        {"PVOutputSet", CPVOutputSet::Template()},
        {"PassWord", CPassWord::Template()},
        {"ReportSet", CReportSet::Template()},
        {"SFTestRslt", CSFTestRslt::Template()},
    };
}

// Whether every button of the window can be reached: inside it, or in
// contents that scroll.
void ExpectButtonsReachable(QWidget* window, const std::string& what)
{
    if (window->findChild<QScrollArea*>())
        return;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->isVisibleTo(window)) {
            EXPECT_TRUE(window->rect().contains(QRect(b->mapTo(window, QPoint()), b->size())))
                << what << ": \"" << b->text().toStdString() << "\"";
        }
    }
}

class SmallScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_TRUE(screen);
        area = screen->availableGeometry();
        ASSERT_LE(area.width(), 1024);
        ASSERT_LE(area.height(), 768);
    }
    void TearDown() override { g_strLangFile.clear(); }

    QRect area;
};

TEST_F(SmallScreen, EveryDialogOpensWhollyOnIt)
{
    for (const char* file : {"lang_eng.ini", "lang_ger.ini", "lang_chn.ini"}) {
        g_strLangFile = std::string(TARX_SOURCE_DIR) + "/res/Language/" + file;
        for (const Named& d : EveryDialog()) {
            const std::string what = std::string(d.name) + " " + file;
            CDialog dlg(d.dialogTemplate);
            dlg.Create();
            TranslateDialog(&dlg, int(d.dialogTemplate.idd));
            QWidget* window = dlg.GetWindow();
            ASSERT_TRUE(window);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << what;
            EXPECT_TRUE(area.contains(window->frameGeometry())) << what;
            ExpectButtonsReachable(window, what);
            dlg.DestroyWindow();
        }
    }
    // The reported dialog gives up width from its list rather than scroll.
    CDialog exportImport(CFileExp::Template());
    exportImport.Create();
    EXPECT_FALSE(exportImport.GetWindow()->findChild<QScrollArea*>());
    EXPECT_LE(exportImport.GetWindow()->width(), area.width());
}

TEST_F(SmallScreen, CentredOverAWindowAtTheEdgeItStaysOnIt)
{
    QWidget owner;
    owner.setGeometry(area.right() - 150, area.bottom() - 100, 300, 200);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    CDialog dlg(CInvParaSet::Template(), &owner);
    dlg.Create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.GetWindow()));
    dlg.CenterWindow();
    EXPECT_TRUE(area.contains(dlg.GetWindow()->frameGeometry()));
    dlg.DestroyWindow();
}

} // namespace
