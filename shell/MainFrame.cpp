#include "shell/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "plant/CorvantaDoc.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "res/Icons.h"
#include "res/Menus.h"
#include "res/ResourceIds.h"
#include "shell/CorvantaApp.h"
#include "plant/DocLanguage.h"
#include "views/PlantDocument.h"
#include "shell/layout/VisualFramework.h"
#include "lang/LangText.h"
#include "uikit/CmdUI.h"
#include "uikit/DialogFit.h"
#include "uikit/MDIChildWnd.h"
#include "uikit/MessageBox.h"
#include "uikit/MultiDocTemplate.h"
#include "views/DeviceCommands.h"

namespace {

// Toolbar 128, left to right; 0 is a separator.
const unsigned kToolbarButtons[] = {
    ID_TOOLBAR_EXPORT,         ID_TOOLBAR_ERROR_HISTORY,  ID_TOOLBAR_CHANNELS, 0,
    ID_TOOLBAR_HISTORY_GRAPH,  ID_TOOLBAR_RECORD_SETTING, ID_TOOLBAR_MEMORY_STATUS, 0,
};

// Tooltip and status prompt of the six buttons, by language; Italian has none.
const unsigned kToolbarTextIds[6] = {ID_TOOLBAR_EXPORT,        ID_TOOLBAR_ERROR_HISTORY,  ID_TOOLBAR_CHANNELS,
                                     ID_TOOLBAR_HISTORY_GRAPH, ID_TOOLBAR_RECORD_SETTING, ID_TOOLBAR_MEMORY_STATUS};
// Records of the extra child frames in the document.
constexpr int kHistGraphFrame = 0;
constexpr int kGrpGraphFrame = 1;
constexpr int kHelpFrame = 2;

CCorvantaApp* App()
{
    return dynamic_cast<CCorvantaApp*>(AfxGetApp());
}

} // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

bool CMainFrame::LoadFrame()
{
    // The whole screen, without a maximise box; shown maximised by the
    // application. Where the window manager does not maximise, its frame
    // still stays within the screen's available area.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size() - QSize(1, 1);
        resize(size.boundedTo(DialogFit::ScreenRoom(nullptr)));
        move(screen->availableGeometry().topLeft());
    }
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QApplication::setWindowIcon(QIcon(ProgramIcon(32)));
    CreateToolBar();
    CreateStatusBar();
    if (!m_wndToolBar || !m_wndStatusBar)
        return false;
    m_wndStatusBar->hide();
    LoadMenu(MenuResource(IDR_TARXTYPE));
    return true;
}

void CMainFrame::CreateToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    for (unsigned id : kToolbarButtons) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(ToolbarIcon(id), QString());
        SetCommandId(action, id);
        // Tooltips and prompts follow the language; they are asked for when shown.
        if (QWidget* button = bar->widgetForAction(action))
            button->installEventFilter(this);
    }
    addToolBar(Qt::TopToolBarArea, bar);
    SetToolBar(bar);
    m_wndToolBar = bar;
}

void CMainFrame::CreateStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    // The idle text, which a prompt covers while it shows; in the document's
    // language once it is applied.
    m_pIdleText = new QLabel(QString::fromStdString(GetStatusIdleText(kLangEnglish)), bar);
    bar->addWidget(m_pIdleText, 1);
    SetStatusBar(bar);
    m_wndStatusBar = bar;
}

CCorvantaDoc* CMainFrame::GetActivePlant() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? CPlantDocument::PlantOf(child->GetActiveDocument()) : nullptr;
}

bool CMainFrame::GetToolTipText(unsigned id, QString& text) const
{
    const CCorvantaDoc* doc = GetActivePlant();
    if (!doc)
        return false;
    const int language = EffectiveLanguage(*doc);
    for (int i = 0; i < 6; ++i) {
        if (kToolbarTextIds[i] == id) {
            text = QString::fromStdString(GetToolbarText(i, language));
            return true;
        }
    }
    return false;
}

bool CMainFrame::GetMessageString(unsigned id, QString& message) const
{
    // The program's other commands have no prompt.
    return GetToolTipText(id, message);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    const unsigned id = button ? CommandIdOf(button->defaultAction()) : 0;
    if (!id)
        return CMDIFrameWnd::eventFilter(watched, event);
    QString text;
    switch (event->type()) {
    case QEvent::ToolTip:
        if (GetToolTipText(id, text) && !text.isEmpty())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, button);
        else
            QToolTip::hideText();
        return true;
    case QEvent::Enter:
        if (GetMessageString(id, text) && !text.isEmpty())
            m_wndStatusBar->showMessage(text);
        break;
    case QEvent::Leave: m_wndStatusBar->clearMessage(); break;
    default: break;
    }
    return CMDIFrameWnd::eventFilter(watched, event);
}

void CMainFrame::OnTimer(unsigned id)
{
    if (id != m_nTimeTimerId)
        return;
    KillTimer(id);
    ReportDluTime();
}

CFrameWnd* CMainFrame::OpenHistGraphFrame()
{
    CCorvantaApp* app = App();
    return OpenExtraFrame(kHistGraphFrame, app ? app->m_pHistGraphTemplate.get() : nullptr);
}

CFrameWnd* CMainFrame::OpenGrpGraphFrame()
{
    CCorvantaApp* app = App();
    return OpenExtraFrame(kGrpGraphFrame, app ? app->m_pGrpGraphTemplate.get() : nullptr);
}

void CMainFrame::OnHistoryGraph()
{
    CCorvantaDoc* doc = GetActivePlant();
    if (doc && CDeviceCommands::RequireCurrentInverter(*doc))
        CDeviceCommands::OpenHistoryGraph(*doc, this);
}

void CMainFrame::OnUpdateHistoryGraph(CCmdUI* ui)
{
    const CCorvantaDoc* doc = GetActivePlant();
    ui->Enable(doc && CDeviceCommands::HasCurrentInverter(*doc));
}

void CMainFrame::OnHelpContents()
{
    if (CCorvantaApp* app = App())
        OpenExtraFrame(kHelpFrame, app->m_pHelpTemplate.get());
}

CMDIChildWnd* CMainFrame::OpenFrameOf(ChildFrameRecord& record) const
{
    if (record.open != 1 || record.valid != 1)
        return nullptr;
    // The record is trusted only while its frame is still in the MDI area.
    for (QMdiSubWindow* sub : MdiArea()->subWindowList()) {
        auto* child = qobject_cast<CMDIChildWnd*>(sub);
        if (child && static_cast<CFrameWnd*>(child) == record.frame)
            return child;
    }
    record = {};
    return nullptr;
}

CFrameWnd* CMainFrame::OpenExtraFrame(int index, CMultiDocTemplate* docTemplate)
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    CCorvantaDoc* plant = CPlantDocument::PlantOf(doc);
    if (!plant || !docTemplate)
        return nullptr;
    ChildFrameRecord& record = plant->extraFrames[index];
    if (CMDIChildWnd* open = OpenFrameOf(record)) {
        BringToFront(open);
        return open;
    }
    // The views title the frame.
    CMDIChildWnd* frame = docTemplate->CreateNewFrame(doc, active);
    if (!frame)
        return nullptr;
    docTemplate->InitialUpdateFrame(frame, doc, true);
    // One menu bar, translated at every language change, so a new window
    // needs no translation of its own.
    m_ChildFrameRec = {};
    platform::CopyLegacyField(m_ChildFrameRec.title, frame->GetWindowText().toStdString());
    m_ChildFrameRec.open = 1;
    m_ChildFrameRec.valid = 1;
    m_ChildFrameRec.frame = static_cast<CFrameWnd*>(frame);
    record = m_ChildFrameRec;
    return frame;
}

void CMainFrame::BringToFront(CMDIChildWnd* child)
{
    if (child->isMinimized())
        child->showNormal();
    child->show();
    child->raise();
    child->MDIActivate();
}

void CMainFrame::ShowTab(TVisualObject* tab)
{
    // The tab alone would change unseen behind a graph or help window.
    if (auto* owner = qobject_cast<CMDIChildWnd*>(g_Framework.GetWnd()))
        BringToFront(owner);
    g_Framework.SetActiveTab(tab);
}

void CMainFrame::EnableDluMenu(bool enable)
{
    // 32838 and 32839 are items of no menu this program loads.
    static const unsigned kDluItems[] = {ID_DLU_BACKUP,  ID_DLU_CLEAR_DATA, ID_DLU_MEMORY_STATUS,
                                         32838,          32839,             ID_DLU_RESTORE,
                                         ID_DLU_SET_TIME, ID_DLU_SAMPLE_INTERVAL, ID_ABOUT_DLU};
    CMenu menu = GetMenu();
    for (unsigned id : kDluItems)
        menu.EnableMenuItem(id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

const CommandMap* CMainFrame::GetCommandMap() const
{
    static const CommandMap map(CMDIFrameWnd::GetCommandMap(), {
        ON_COMMAND(ID_HELP_CONTENTS, &CMainFrame::OnHelpContents),
        ON_COMMAND(ID_HISTORY_GRAPH, &CMainFrame::OnHistoryGraph),
        ON_UPDATE_COMMAND_UI(ID_HISTORY_GRAPH, &CMainFrame::OnUpdateHistoryGraph),
        // Views, settings and data tools.
        ON_COMMAND(ID_FILE_EXPORT, &CMainFrame::OnFileExport),
        ON_COMMAND(ID_ERROR_HISTORY, &CMainFrame::OnErrorHistory),
        ON_COMMAND(ID_RECORD_SETTING, &CMainFrame::OnRecordSetting),
        ON_COMMAND(ID_START_RECORD, &CMainFrame::OnStartRecord),
        ON_COMMAND(ID_STOP_RECORD, &CMainFrame::OnStopRecord),
        ON_UPDATE_COMMAND_UI(ID_START_RECORD, &CMainFrame::OnUpdateStartRecord),
        ON_UPDATE_COMMAND_UI(ID_STOP_RECORD, &CMainFrame::OnUpdateStopRecord),
        ON_COMMAND(ID_BACKGROUND_SELECT, &CMainFrame::OnBackgroundSelect),
        ON_COMMAND(ID_BACKGROUND_RESUME, &CMainFrame::OnBackgroundResume),
        ON_COMMAND(ID_STATUS_VIEW, &CMainFrame::OnStatusView),
        ON_COMMAND(ID_COMM_CONFIGURE, &CMainFrame::OnCommConfigure),
        ON_COMMAND(ID_COMMUNICATION, &CMainFrame::OnCommConfigure),
        ON_COMMAND(ID_REPORT_SETTING, &CMainFrame::OnReportSetting),
        ON_COMMAND(ID_TEST_MAIL, &CMainFrame::OnTestMail),
        ON_COMMAND(ID_TEST_SMS, &CMainFrame::OnTestSms),
        ON_COMMAND(ID_SELECT_CHANNELS, &CMainFrame::OnSelectChannels),
        ON_COMMAND(ID_GROUP_DIVIDE, &CMainFrame::OnGroupDivide),
        ON_COMMAND(ID_GROUPS_VIEW, &CMainFrame::OnGroupsView),
        ON_COMMAND(ID_REALTIME_GRAPH, &CMainFrame::OnRealTimeGraph),
        ON_COMMAND(ID_MODEM_CONNECT, &CMainFrame::OnModemConnect),
        ON_COMMAND(ID_DLU_BACKUP, &CMainFrame::OnDluBackup),
        ON_COMMAND(ID_DLU_RESTORE, &CMainFrame::OnDluRestore),
        ON_UPDATE_COMMAND_UI(ID_DLU_BACKUP, &CMainFrame::OnUpdateDluBackup),
        ON_UPDATE_COMMAND_UI(ID_DLU_RESTORE, &CMainFrame::OnUpdateDluRestore),
        ON_COMMAND(ID_BACKUP_DATA_GRAPH, &CMainFrame::OnBackupDataGraph),
        ON_COMMAND(ID_TOOLBAR_EXPORT, &CMainFrame::OnToolbarExport),
        ON_COMMAND(ID_TOOLBAR_ERROR_HISTORY, &CMainFrame::OnToolbarErrorHistory),
        ON_COMMAND(ID_TOOLBAR_CHANNELS, &CMainFrame::OnToolbarChannels),
        ON_COMMAND(ID_TOOLBAR_HISTORY_GRAPH, &CMainFrame::OnToolbarHistoryGraph),
        ON_COMMAND(ID_TOOLBAR_RECORD_SETTING, &CMainFrame::OnToolbarRecordSetting),
        // Languages.
        ON_COMMAND(ID_LANGUAGE_ENGLISH, &CMainFrame::OnLanguageEnglish),
        ON_COMMAND(ID_LANGUAGE_GERMAN, &CMainFrame::OnLanguageGerman),
        ON_COMMAND(ID_LANGUAGE_FRENCH, &CMainFrame::OnLanguageFrench),
        ON_COMMAND(ID_LANGUAGE_SPANISH, &CMainFrame::OnLanguageSpanish),
        ON_COMMAND(ID_LANGUAGE_ITALIAN, &CMainFrame::OnLanguageItalian),
        ON_COMMAND(ID_LANGUAGE_CHINESE, &CMainFrame::OnLanguageChinese),
        ON_UPDATE_COMMAND_UI(ID_LANGUAGE_ENGLISH, &CMainFrame::OnUpdateLanguageEnglish),
        ON_UPDATE_COMMAND_UI(ID_LANGUAGE_GERMAN, &CMainFrame::OnUpdateLanguageGerman),
        ON_UPDATE_COMMAND_UI(ID_LANGUAGE_FRENCH, &CMainFrame::OnUpdateLanguageFrench),
        ON_UPDATE_COMMAND_UI(ID_LANGUAGE_SPANISH, &CMainFrame::OnUpdateLanguageSpanish),
        ON_UPDATE_COMMAND_UI(ID_LANGUAGE_ITALIAN, &CMainFrame::OnUpdateLanguageItalian),
        ON_UPDATE_COMMAND_UI(ID_LANGUAGE_CHINESE, &CMainFrame::OnUpdateLanguageChinese),
        // The device and DLU commands.
        ON_COMMAND(ID_DISCONNECT_DEVICE, &CMainFrame::OnDisconnectDevice),
        ON_UPDATE_COMMAND_UI(ID_DISCONNECT_DEVICE, &CMainFrame::OnUpdateDisconnectDevice),
        ON_COMMAND(ID_RECONNECT_ALL, &CMainFrame::OnReconnectAllDevices),
        ON_COMMAND(ID_REREGISTER_ALL, &CMainFrame::OnReregisterAllDevices),
        ON_COMMAND(ID_SET_PARAMETERS, &CMainFrame::OnSetParameters),
        ON_COMMAND(ID_RESET_ETOTAL, &CMainFrame::OnResetETotal),
        ON_COMMAND(ID_SET_POWERFACTOR, &CMainFrame::OnSetPowerFactor),
        ON_COMMAND(ID_SET_POWERLIMIT, &CMainFrame::OnSetPowerLimit),
        ON_COMMAND(ID_DLU_MEMORY_STATUS, &CMainFrame::OnDluMemoryStatus),
        ON_COMMAND(ID_TOOLBAR_MEMORY_STATUS, &CMainFrame::OnToolbarMemoryStatus),
        ON_COMMAND(ID_DLU_SET_TIME, &CMainFrame::OnDluSetTime),
        ON_COMMAND(ID_DLU_SAMPLE_INTERVAL, &CMainFrame::OnDluSampleInterval),
        ON_COMMAND(ID_DLU_NET_SETTING, &CMainFrame::OnDluNetSetting),
        ON_COMMAND(ID_ABOUT_DLU, &CMainFrame::OnAboutDlu),
        ON_COMMAND(ID_PVOUTPUT_SET, &CMainFrame::OnPVOutputSet),
        ON_COMMAND(ID_DLU_CLEAR_DATA, &CMainFrame::OnDluClearData),
    });
    return &map;
}
