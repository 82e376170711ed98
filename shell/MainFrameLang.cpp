// The main frame's languages: the menu translation, the language commands
// and the tab titles.
#include <QLabel>
#include <QMenuBar>
#include <QShowEvent>
#include <span>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "shell/ComplexFrameA.h"
#include "shell/CorvantaApp.h"
#include "uikit/LangFile.h"
#include "shell/MainFrame.h"
#include "shell/layout/VisualFramework.h"
#include "uikit/CmdUI.h"
#include "uikit/MDIChildWnd.h"
#include "uikit/QtTranslation.h"
#include "views/PlantDocument.h"

namespace {

// Where a translated item is: by command id, a popup of the menu bar by its
// offset from File, or an item of the Tools, Inverter or DLU popup by position.
enum class Place { Command, Popup, Tools, Inverter, Dlu };

// Items of the features this program does not offer, removed at every translation.
const unsigned kHiddenLanguages[] = {ID_MENU_ITALIAN, ID_MENU_SPANISH, ID_MENU_FRENCH};
const unsigned kHiddenTools[] = {ID_REPORT_SETTING, ID_TEST_MAIL, ID_TEST_SMS};
const unsigned kHiddenDluItems[] = {ID_MODEM_CONNECT, ID_DLU_BACKUP, ID_DLU_RESTORE, ID_DLU_CLEAR_DATA,
                                    ID_BACKUP_DATA_GRAPH};

struct MenuText {
    const char* key;
    Place place;
    unsigned item;
    std::span<const unsigned> removeAfter = {};
};

// In this order; the positions of the last rows are those after the removals.
const MenuText kMenuTexts[] = {
    {"IDS_MENU_FILE", Place::Popup, 0},
    {"IDS_MENU_FILE_IMEXPORT", Place::Command, ID_FILE_EXPORT},
    {"IDS_MENU_FILE_ERRLOG", Place::Command, ID_ERROR_HISTORY},
    {"IDS_MENU_FILE_EXIT", Place::Command, ID_APP_EXIT},
    {"IDS_MENU_TOOL", Place::Popup, 1},
    {"IDS_MENU_TOOL_RECORD_SET", Place::Command, ID_RECORD_SETTING},
    {"IDS_MENU_TOOL_RECORD_START", Place::Command, ID_START_RECORD},
    {"IDS_MENU_TOOL_RECORD_STOP", Place::Command, ID_STOP_RECORD},
    {"IDS_MENU_TOOL_LANG_CHN", Place::Command, ID_LANGUAGE_CHINESE},
    {"IDS_MENU_TOOL_LANG_GERM", Place::Command, ID_LANGUAGE_GERMAN},
    {"IDS_MENU_TOOL_LANG_ENG", Place::Command, ID_LANGUAGE_ENGLISH},
    {"IDS_MENU_TOOL_LANG_FREN", Place::Command, ID_MENU_FRENCH},
    {"IDS_MENU_TOOL_LANG_ITA", Place::Command, ID_MENU_ITALIAN},
    {"IDS_MENU_TOOL_LANG_SP", Place::Command, ID_MENU_SPANISH, kHiddenLanguages},
    {"IDS_MENU_TOOL_BACKGROUND_SELECT", Place::Command, ID_BACKGROUND_SELECT},
    {"IDS_MENU_TOOL_BACKGROUND_RESUME", Place::Command, ID_BACKGROUND_RESUME},
    {"IDS_MENU_TOOL_COMMUNICATION_STSV", Place::Command, ID_STATUS_VIEW},
    {"IDS_MENU_TOOL_COMMUNICATION_CFG", Place::Command, ID_COMM_CONFIGURE},
    {"IDS_MENU_TOOL_REPORT", Place::Command, ID_REPORT_SETTING},
    {"IDS_MENU_TOOL_MAIL", Place::Command, ID_TEST_MAIL},
    {"IDS_MENU_TOOL_SMS", Place::Command, ID_TEST_SMS, kHiddenTools},
    {"IDS_MENU_INVERTER", Place::Popup, 2},
    {"IDS_MENU_INVERTER_CONNECT_DISCONNECT", Place::Command, ID_DISCONNECT_DEVICE},
    {"IDS_MENU_INVERTER_CONNECT_RECONNECT", Place::Command, ID_RECONNECT_ALL},
    {"IDS_MENU_INVERTER_CONNECT_REREGISTER", Place::Command, ID_REREGISTER_ALL},
    {"IDS_MENU_INVERTER_CHANNEL", Place::Command, ID_SELECT_CHANNELS},
    {"IDS_MENU_INVERTER_GROUP_DIVIDE", Place::Command, ID_GROUP_DIVIDE},
    {"IDS_MENU_INVERTER_GROUP_GRAPH", Place::Command, ID_GROUPS_VIEW},
    {"IDS_MENU_INVERTER_PARAMETER", Place::Command, ID_SET_PARAMETERS},
    {"IDS_MENU_INVERTER_DGRAPH_REALTIME", Place::Command, ID_REALTIME_GRAPH},
    {"IDS_MENU_INVERTER_DGRAPH_History", Place::Command, ID_HISTORY_GRAPH},
    {"IDS_MENU_INVERTER_RENAME_ALIAS", Place::Command, ID_RENAME_ALIAS},
    {"IDS_MENU_INVERTER_RENAME_SN", Place::Command, ID_RENAME_SERIAL},
    {"IDS_MENU_INVERTER_REST", Place::Command, ID_RESET_ETOTAL},
    {"IDS_MENU_INVERTER_PF", Place::Command, ID_SET_POWERFACTOR},
    {"IDS_MENU_INVERTER_PL", Place::Command, ID_SET_POWERLIMIT},
    {"IDS_MENU_DLU", Place::Popup, 3},
    {"IDS_MENU_DLU_MODEM", Place::Command, ID_MODEM_CONNECT},
    {"IDS_MENU_DLU_BACKUP", Place::Command, ID_DLU_BACKUP},
    {"IDS_MENU_DLU_RESTORE", Place::Command, ID_DLU_RESTORE},
    {"IDS_MENU_DLU_CLR", Place::Command, ID_DLU_CLEAR_DATA},
    {"IDS_MENU_DLU_BDGRAPH", Place::Command, ID_BACKUP_DATA_GRAPH, kHiddenDluItems},
    {"IDS_MENU_DLU_SET_TIME", Place::Command, ID_DLU_SET_TIME},
    {"IDS_MENU_DLU_SET_SIT", Place::Command, ID_DLU_SAMPLE_INTERVAL},
    {"IDS_MENU_DLU_NET_SETTING", Place::Command, ID_DLU_NET_SETTING},
    {"IDS_MENU_DLU_RN_ALIAS", Place::Command, ID_DLU_RENAME_ALIAS},
    {"IDS_MENU_DLU_RN_SN", Place::Command, ID_DLU_RENAME_SERIAL},
    {"IDS_MENU_DLU_MSTS", Place::Command, ID_DLU_MEMORY_STATUS},
    {"IDS_MENU_DLU_AP", Place::Command, ID_ABOUT_DLU},
    {"IDS_MENU_PVOUTPUT", Place::Popup, 4},
    {"IDS_MENU_PVOUTPUT_SET", Place::Command, ID_PVOUTPUT_SET},
    {"IDS_MENU_VIEW", Place::Popup, 5},
    {"IDS_MENU_VIEW_TB", Place::Command, ID_VIEW_TOOLBAR},
    {"IDS_MENU_VIEW_SB", Place::Command, ID_VIEW_STATUS_BAR},
    {"IDS_MENU_HELP", Place::Popup, 6},
    {"IDS_MENU_HELP_CONTENT", Place::Command, ID_HELP_CONTENTS},
    {"IDS_MENU_HELP_AES", Place::Command, ID_APP_ABOUT},
    {"IDS_MENU_TOOL_RECORD", Place::Tools, 0},
    {"IDS_MENU_TOOL_LANG", Place::Tools, 1},
    {"IDS_MENU_TOOL_BACKGROUND", Place::Tools, 2},
    {"IDS_MENU_TOOL_COMMUNICATION", Place::Tools, 3},
    {"IDS_MENU_INVERTER_CONNECT", Place::Inverter, 0},
    {"IDS_MENU_INVERTER_GROUP", Place::Inverter, 2},
    {"IDS_MENU_INVERTER_DGRAPH", Place::Inverter, 4},
    {"IDS_MENU_INVERTER_RENAME", Place::Inverter, 5},
    {"IDS_MENU_DLU_SET", Place::Dlu, 0},
    {"IDS_MENU_DLU_RN", Place::Dlu, 1},
};

// Name of each language in [Setting] of its file.
const char* const kLanguageNames[6] = {"English", "German", "French", "Spanish", "Italian", "Chinese"};
// Locale of Qt's own translation of each language.
const char* const kQtLocales[6] = {"en", "de", "fr", "es", "it", "zh_CN"};

} // namespace

void CMainFrame::TranslateMenu(CMenu menu, int first)
{
    CMenu tools = menu.GetSubMenu(first + 1);
    CMenu inverter = menu.GetSubMenu(first + 2);
    CMenu dlu = menu.GetSubMenu(first + 3);
    for (const MenuText& row : kMenuTexts) {
        const QString text = LoadLangString(QString::fromLatin1(row.key));
        switch (row.place) {
        case Place::Command: menu.ModifyMenu(row.item, MF_BYCOMMAND, text); break;
        case Place::Popup: menu.ModifyMenu(unsigned(first) + row.item, MF_BYPOSITION, text); break;
        case Place::Tools: tools.ModifyMenu(row.item, MF_BYPOSITION, text); break;
        case Place::Inverter: inverter.ModifyMenu(row.item, MF_BYPOSITION, text); break;
        case Place::Dlu: dlu.ModifyMenu(row.item, MF_BYPOSITION, text); break;
        }
        for (unsigned id : row.removeAfter)
            menu.RemoveMenu(id, MF_BYCOMMAND);
    }
    menuBar()->update();
}

void CMainFrame::ApplyMenuLanguage(const char* name)
{
    CCorvantaApp::LoadLanguage(name);
    CMenu menu = GetMenu();
    // The File popup is the first item with a submenu.
    int first = 0;
    while (first < menu.GetMenuItemCount() && menu.GetSubMenu(first).IsNull())
        ++first;
    TranslateMenu(menu, first);
}

void CMainFrame::SetMenuEnglish() { ApplyMenuLanguage(kLanguageNames[kLangEnglish]); }
void CMainFrame::SetMenuGerman() { ApplyMenuLanguage(kLanguageNames[kLangGerman]); }
void CMainFrame::SetMenuFrench() { ApplyMenuLanguage(kLanguageNames[kLangFrench]); }
void CMainFrame::SetMenuSpanish() { ApplyMenuLanguage(kLanguageNames[kLangSpanish]); }
void CMainFrame::SetMenuItalian() { ApplyMenuLanguage(kLanguageNames[kLangItalian]); }
void CMainFrame::SetMenuChinese() { ApplyMenuLanguage(kLanguageNames[kLangChinese]); }

void CMainFrame::ApplyLanguageMenu(int language)
{
    ApplyMenuLanguage(kLanguageNames[EffectiveLanguage(language)]);
    // Message-box buttons and file dialogs follow the menus.
    CQtTranslation::Use(QString::fromLatin1(kQtLocales[EffectiveLanguage(language)]));
}

void CMainFrame::ShowLanguage(int language)
{
    ApplyLanguageMenu(language);
    SetTabTitles(language);
    if (m_pIdleText)
        m_pIdleText->setText(QString::fromStdString(GetStatusIdleText(EffectiveLanguage(language))));
}

void CMainFrame::InitLanguage()
{
    if (const CCorvantaDoc* doc = GetActivePlant())
        ShowLanguage(EffectiveLanguage(*doc));
}

void CMainFrame::SetTabTitles(int language)
{
    // Italian keeps the titles the tabs have.
    language = EffectiveLanguage(language);
    if (GetTabTitleText(0, language).empty())
        return;
    TVisualObject* const tabs[4] = {g_pTabOverView, g_pTabRtGraph, g_pTabGrpView, g_pTabComSts};
    for (int i = 0; i < 4; ++i)
        g_Framework.SetTabLabel(tabs[i], QString::fromStdString(GetTabTitleText(i, language)));
}

void CMainFrame::ChangeLanguage(int language)
{
    CCorvantaDoc* doc = GetActivePlant();
    if (!doc)
        return;
    doc->SetLanguage(language);
    ShowLanguage(language);
    // Every open frame's views, the graph and help windows among them.
    if (CMDIChildWnd* active = MDIGetActive())
        if (CDocument* windowDoc = active->GetActiveDocument())
            windowDoc->UpdateAllViews(nullptr, CPlantDocument::kLanguageHint);
    // The records keep the frames' titles.
    for (ChildFrameRecord& record : doc->extraFrames)
        if (CMDIChildWnd* frame = OpenFrameOf(record))
            platform::CopyLegacyField(record.title, frame->GetWindowText().toStdString());
}

void CMainFrame::UpdateLanguageItem(CCmdUI* ui, int language)
{
    if (const CCorvantaDoc* doc = GetActivePlant())
        ui->Enable(EffectiveLanguage(*doc) != language);
}

void CMainFrame::showEvent(QShowEvent* event)
{
    CMDIFrameWnd::showEvent(event);
    if (const CCorvantaDoc* doc = GetActivePlant())
        SetTabTitles(EffectiveLanguage(*doc));
}

void CMainFrame::OnLanguageEnglish() { ChangeLanguage(kLangEnglish); }
void CMainFrame::OnLanguageGerman() { ChangeLanguage(kLangGerman); }
void CMainFrame::OnLanguageFrench() { ChangeLanguage(kLangFrench); }
void CMainFrame::OnLanguageSpanish() { ChangeLanguage(kLangSpanish); }
void CMainFrame::OnLanguageItalian() { ChangeLanguage(kLangItalian); }
void CMainFrame::OnLanguageChinese() { ChangeLanguage(kLangChinese); }

void CMainFrame::OnUpdateLanguageEnglish(CCmdUI* ui) { UpdateLanguageItem(ui, kLangEnglish); }
void CMainFrame::OnUpdateLanguageGerman(CCmdUI* ui) { UpdateLanguageItem(ui, kLangGerman); }
void CMainFrame::OnUpdateLanguageFrench(CCmdUI* ui) { UpdateLanguageItem(ui, kLangFrench); }
void CMainFrame::OnUpdateLanguageSpanish(CCmdUI* ui) { UpdateLanguageItem(ui, kLangSpanish); }
void CMainFrame::OnUpdateLanguageItalian(CCmdUI* ui) { UpdateLanguageItem(ui, kLangItalian); }
void CMainFrame::OnUpdateLanguageChinese(CCmdUI* ui) { UpdateLanguageItem(ui, kLangChinese); }
