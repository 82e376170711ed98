// Language files, the menu translation, the language commands and the tab titles.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include "res/ResourceIds.h"
#include "shell/ComplexFrameA.h"
#include "shell/HelpView.h"
#include "uikit/LangFile.h"
#include "lang/LangText.h"
#include "shell/layout/TabItem.h"
#include "shell/layout/TabWnd.h"
#include "shell/layout/VisualObject.h"
#include "tests/shell/AppFixture.h"
#include "tests/support/MakeInvGroup.h"
#include "uikit/MDIChildWnd.h"

namespace shell_tests {
namespace {

// Items of the features the program does not offer.
const unsigned kRemoved[] = {32866, 32867, 32871, 32774, 32821, 32837, 32840, 32782, 32841, 32783, 32842};

// Tab titles in the tab order: overview, group view, real-time graph, communication status.
QStringList TabTitles()
{
    QStringList titles;
    for (TVisualObject* tab : {g_pTabOverView, g_pTabGrpView, g_pTabRtGraph, g_pTabComSts}) {
        auto* tabs = qobject_cast<TTabWnd*>(tab->GetParentWnd());
        titles << tabs->GetTab(tabs->FindTab(tab->GetWnd()))->GetTitle();
    }
    return titles;
}

// Every text of a menu and its submenus.
void CollectTexts(const CMenu& menu, QStringList& out)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        out << menu.GetMenuString(unsigned(i), MF_BYPOSITION);
        if (CMenu sub = menu.GetSubMenu(i); !sub.IsNull())
            CollectTexts(sub, out);
    }
}

void ExpectMenuOf(const CMenu& menu, int fileLanguage, int language)
{
    SCOPED_TRACE(language);
    for (unsigned id : kRemoved)
        EXPECT_EQ(menu.FindItem(id, MF_BYCOMMAND), nullptr) << id;

    const char* const popups[] = {"IDS_MENU_FILE",     "IDS_MENU_TOOL", "IDS_MENU_INVERTER", "IDS_MENU_DLU",
                                  "IDS_MENU_PVOUTPUT", "IDS_MENU_VIEW", "IDS_MENU_HELP"};
    ASSERT_EQ(menu.GetMenuItemCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(menu.GetMenuString(unsigned(i), MF_BYPOSITION), ShippedText(fileLanguage, popups[i]));

    // Tools: Record, Languages, Background, Communication; Languages: three.
    const CMenu tools = menu.GetSubMenu(1);
    EXPECT_EQ(tools.GetMenuItemCount(), 4);
    EXPECT_EQ(tools.GetSubMenu(1).GetMenuItemCount(), 3);
    EXPECT_EQ(tools.GetMenuString(3, MF_BYPOSITION), ShippedText(fileLanguage, "IDS_MENU_TOOL_COMMUNICATION"));
    EXPECT_EQ(menu.GetSubMenu(2).GetMenuString(5, MF_BYPOSITION),
              ShippedText(fileLanguage, "IDS_MENU_INVERTER_RENAME"));

    // DLU: Set, Rename, Memory Status, a separator, About DLU.
    const CMenu dlu = menu.GetSubMenu(3);
    ASSERT_EQ(dlu.GetMenuItemCount(), 5);
    EXPECT_EQ(dlu.GetMenuString(0, MF_BYPOSITION), ShippedText(fileLanguage, "IDS_MENU_DLU_SET"));
    EXPECT_EQ(dlu.GetMenuString(1, MF_BYPOSITION), ShippedText(fileLanguage, "IDS_MENU_DLU_RN"));
    EXPECT_EQ(dlu.GetMenuItemID(2), unsigned(ID_DLU_MEMORY_STATUS));
    EXPECT_EQ(dlu.GetMenuItemID(3), 0u);
    EXPECT_EQ(dlu.GetMenuString(ID_ABOUT_DLU, MF_BYCOMMAND), ShippedText(fileLanguage, "IDS_MENU_DLU_AP"));

    QStringList texts;
    CollectTexts(menu, texts);
    EXPECT_FALSE(texts.contains("Not found"));
}

using Languages = App;

TEST_F(Languages, StartUpTranslatesTheMenuAndTabsOfTheStoredLanguage)
{
    const QStringList builtIn = {"Inverter Over View", "Inverter Group View", "RealTime Graph", "Communication Status"};
    const QStringList english = {"OverView", "InverterGroup View", "RealTime Graph", "Communication Status"};
    const struct {
        int language;
        int file;
        QStringList tabs;
    } cases[] = {
        {0, 0, english},
        {1, 1, {"ubersicht", "Gruppenansicht", "Echtzeit Graph", "Com. Status"}},
        {2, 2, {"Vue Générale", "Vue du Groupe", "Graphique-Temps Réel", "Etat Communication"}},
        {3, 3, {"Vista general", "Vista de grupo", "gráfico en tiempo real", "situación comunicación"}},
        {4, 4, builtIn},
        {5, 5, {" 概 览 ", " 组 图 ", " 实时图 ", "通信状态"}},
        {6, 0, english},  // outside 0 to 5: English
        {-3, 0, english},
    };
    for (const auto& c : cases) {
        Start(c.language);
        EXPECT_EQ(doc->language, c.language);
        ExpectMenuOf(Menu(), c.file, c.language);
        EXPECT_EQ(TabTitles(), c.tabs) << c.language;
        EXPECT_EQ(frame->windowTitle(), QString("TARX - [%1]").arg(QString::fromStdString(GetLangStr_Main(c.language))));
    }
}

TEST_F(Languages, ALanguageCommandStoresTheLanguageAndTranslatesMenuAndTabs)
{
    Start();
    const auto updated = [this](unsigned id) {
        Menu().UpdateItems(frame);
        return Menu().GetMenuState(id, MF_BYCOMMAND) == MF_ENABLED;
    };
    EXPECT_FALSE(updated(ID_LANGUAGE_ENGLISH));
    EXPECT_TRUE(updated(ID_LANGUAGE_GERMAN));

    const struct {
        unsigned command;
        int language;
        const char* overview;
    } steps[] = {
        {ID_LANGUAGE_GERMAN, 1, "ubersicht"},
        {ID_LANGUAGE_FRENCH, 2, "Vue Générale"},  // a command of no menu item
        {ID_LANGUAGE_CHINESE, 5, " 概 览 "},
        {ID_LANGUAGE_ENGLISH, 0, "OverView"},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(frame->OnCmdMsg(s.command));
        EXPECT_EQ(doc->language, s.language);
        EXPECT_EQ(platform::IniFile("Melrix.ini").GetInt("Language", "Language", -1), s.language);
        ExpectMenuOf(Menu(), s.language, s.language);
        EXPECT_EQ(TabTitles().front(), QString::fromUtf8(s.overview));
    }
    EXPECT_TRUE(frame->OnCmdMsg(ID_LANGUAGE_GERMAN));
    EXPECT_FALSE(updated(ID_LANGUAGE_GERMAN));
    EXPECT_TRUE(updated(ID_LANGUAGE_ENGLISH));
    EXPECT_TRUE(updated(ID_LANGUAGE_CHINESE));
}

// Qt's own texts follow the language: the buttons of a question box and of
// the file dialogs read in it, and English brings Qt's English back.
TEST_F(Languages, QtOwnTextsFollowTheLanguage)
{
    Start();
    const auto yes = [] {
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text();
    };
    const auto open = [] { return QCoreApplication::translate("QFileDialog", "&Open"); };
    const QString englishOpen = open();
    const struct {
        unsigned command;
        const char* yes;
    } steps[] = {
        {ID_LANGUAGE_GERMAN, "&Ja"},
        {ID_LANGUAGE_FRENCH, "&Oui"},
        {ID_LANGUAGE_CHINESE, "是(&Y)"},
        {ID_LANGUAGE_ENGLISH, "&Yes"},
        {ID_LANGUAGE_GERMAN, "&Ja"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.yes);
        ASSERT_TRUE(frame->OnCmdMsg(s.command));
        EXPECT_EQ(yes(), QString::fromUtf8(s.yes));
        EXPECT_EQ(open() == englishOpen, s.command == ID_LANGUAGE_ENGLISH) << open().toStdString();
    }
    // A new start in the stored language translates from the first box on.
    Start();
    EXPECT_EQ(yes(), QStringLiteral("&Ja"));
    ASSERT_TRUE(frame->OnCmdMsg(ID_LANGUAGE_ENGLISH));
}

// The push buttons of a frame's view in the order they were made: Prev, Next, Print.
QStringList ButtonTexts(CFrameWnd* frame)
{
    QStringList texts;
    for (const QPushButton* b :
         frame->GetActiveView()->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        texts << b->text();
    return texts;
}

// The graph and help windows open when the language changes take it at once,
// as the main child frame does; the frame records keep the new titles.
TEST_F(Languages, OpenGraphAndHelpWindowsTakeTheNewLanguage)
{
    fs::copy(kResDir / "TARX Help", "TARX Help", fs::copy_options::recursive);
    Start(kLangEnglish);
    {
        auto lock = doc->Lock();
        doc->groups[0] = MakeInvGroup("Roof", {"S1"}, {0});
        doc->groupCount = 1;
        doc->currentGroup = &doc->groups[0];
        CCorvantaDoc::PrepareNewDevice(doc->inverters[0]);
        platform::CopyField(doc->inverters[0].serial, "S1");
        doc->inverterCount = 1;
        doc->currentInverter = &doc->inverters[0];
    }
    CFrameWnd* group = frame->OpenGrpGraphFrame();
    CFrameWnd* history = frame->OpenHistGraphFrame();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(frame->OnCmdMsg(ID_HELP_CONTENTS));
    CFrameWnd* help = frame->MDIGetActive();
    auto* helpView = dynamic_cast<CHelpView*>(help->GetActiveView());
    ASSERT_NE(helpView, nullptr);
    const QString dir = QString::fromStdString(fs::current_path().string());

    const struct {
        unsigned command;
        int language;
        const char* groupTitle;
        QStringList buttons;
        const char* helpTitle;
    } steps[] = {
        {ID_LANGUAGE_CHINESE, kLangChinese, "逆变器组图-- Roof", {"上一个", "下一个", "打印"}, "TARX 帮助"},
        {ID_LANGUAGE_GERMAN, kLangGerman, "Inverter group graph -- Roof", {"Zurück", "Weiter", "Drucken"}, "TARX Help"},
        {ID_LANGUAGE_FRENCH, kLangFrench, "graphique de groupe -- Roof", {"Précédent", "Suivant", "Imprimer"}, "TARX Aide"},
        {ID_LANGUAGE_ENGLISH, kLangEnglish, "Inverter group graph -- Roof", {"Prev", "Next", "Print"}, "TARX Help"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.language);
        ASSERT_TRUE(frame->OnCmdMsg(s.command));
        EXPECT_EQ(group->GetWindowText(), QString::fromUtf8(s.groupTitle));
        EXPECT_EQ(ButtonTexts(group), s.buttons);
        EXPECT_EQ(ButtonTexts(history), s.buttons);
        EXPECT_EQ(history->GetWindowText(), "S1");
        EXPECT_EQ(help->GetWindowText(), QString::fromUtf8(s.helpTitle));
        EXPECT_EQ(helpView->GetLocationURL(), CHelpView::HelpAddress(s.language, dir));
        for (const auto& [record, shown] : {std::pair{0, history}, std::pair{1, group}, std::pair{2, help}}) {
            char title[sizeof doc->extraFrames[0].title] = {};
            platform::CopyLegacyField(title, shown->GetWindowText().toStdString());
            EXPECT_STREQ(doc->extraFrames[record].title, title) << record;
        }
    }
}

QString IdleText(const CMainFrame* frame)
{
    const QLabel* label = frame->StatusBar()->findChild<QLabel*>();
    return label ? label->text() : QString();
}

TEST_F(Languages, TheStatusBarsIdleTextIsTheLanguagesWord)
{
    const char* const kIdle[] = {"Ready", "Bereit", "Prêt", "Listo", "Pronto", "就绪"};
    for (int language = 0; language < 6; ++language) {
        Start(language);
        EXPECT_EQ(IdleText(frame), QString::fromUtf8(kIdle[language])) << language;
    }
    Start(9);
    EXPECT_EQ(IdleText(frame), "Ready");
    for (const auto& [command, idle] : {std::pair{ID_LANGUAGE_CHINESE, "就绪"}, std::pair{ID_LANGUAGE_GERMAN, "Bereit"},
                                        std::pair{ID_LANGUAGE_ENGLISH, "Ready"}}) {
        ASSERT_TRUE(frame->OnCmdMsg(command));
        EXPECT_EQ(IdleText(frame), QString::fromUtf8(idle));
    }
}

TEST_F(Languages, WithoutLanguageFilesTheMenuReadsNotFound)
{
    fs::remove_all("Language");
    Start();
    EXPECT_TRUE(fs::is_directory("Language"));
    EXPECT_EQ(fs::path(g_strLangFile).filename(), "lang_eng.ini");
    EXPECT_EQ(ItemText(ID_APP_EXIT), "Not found");
    EXPECT_EQ(Menu().FindItem(ID_TEST_SMS, MF_BYCOMMAND), nullptr);
}

class LangFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory("Language");
        g_strAppDir = fs::current_path().string() + "/";
    }
    static void Write(const char* name, const std::string& language, const std::string& strings)
    {
        testing_support::WriteFile(fs::path("Language") / name,
                                   "[Setting]\r\nLanguage=" + language + "\r\n[String]\r\n" + strings);
    }
};

TEST_F(LangFiles, TheFirstFileDeclaringTheNameExactlyIsTaken)
{
    Write("a.ini", "german", "IDS_MENU_FILE=a\n");
    Write("b.ini", "German", "IDS_MENU_FILE=b\n");
    Write("c.ini", "German", "IDS_MENU_FILE=c\n");
    CCorvantaApp::LoadLanguage("German");
    EXPECT_EQ(LoadLangString("IDS_MENU_FILE"), "b");

    CCorvantaApp::LoadLanguage("Italian");
    EXPECT_EQ(g_strLangFile, (fs::current_path() / "Language" / "lang_eng.ini").string());
    EXPECT_EQ(LoadLangString("IDS_MENU_FILE"), "Not found");
}

TEST_F(LangFiles, TextsAreBoundedAndTakeLineBreaks)
{
    std::string umlauts;
    for (int i = 0; i < 600; ++i)
        umlauts += "ü";
    Write("e.ini", "English",
          "Two=first\\nsecond\nEmpty=\nLong=" + std::string(1500, 'x') + "\nWide=" + umlauts + "\n");
    CCorvantaApp::LoadLanguage("English");
    EXPECT_EQ(LoadLangString("Two"), "first\nsecond");
    EXPECT_EQ(LoadLangString("Empty"), "");
    EXPECT_EQ(LoadLangString("Missing"), "Not found");
    EXPECT_EQ(LoadLangString("Long").size(), qsizetype(kMaxLangText));
    EXPECT_EQ(LoadLangString("Wide"), QString::fromUtf8(umlauts.substr(0, 998).c_str()));  // whole characters only
}

TEST_F(LangFiles, AChineseFileInItsLegacyCodePageIsRead)
{
    // "文件" in GBK.
    Write("c.ini", "Chinese", "IDS_MENU_FILE=\xCE\xC4\xBC\xFE\n");
    CCorvantaApp::LoadLanguage("Chinese");
    EXPECT_EQ(LoadLangString("IDS_MENU_FILE"), QString::fromUtf8("文件"));
}

} // namespace
} // namespace shell_tests
