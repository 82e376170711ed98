#include "shell/CorvantaApp.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstring>

#include "plant/CorvantaDoc.h"
#include "plant/store/TraceLog.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "res/ResourceIds.h"
#include "shell/AboutDlg.h"
#include "graphs/HistGraphFrame.h"
#include "graphs/InvGraphView.h"
#include "graphs/InvGrpGraphView.h"
#include "shell/ComplexFrameA.h"
#include "shell/CorvantaView.h"
#include "shell/HelpView.h"
#include "uikit/QtTranslation.h"
#include "uikit/LangFile.h"
#include "shell/MainFrame.h"
#include "views/PlantDocument.h"
#include "uikit/MessageBox.h"
#include "uikit/MultiDocTemplate.h"
#include "uikit/RuntimeClass.h"

// Constructed in this order and destroyed in the reverse one.
TVisualFramework g_Framework;
CCorvantaApp theApp;

namespace {

CMDIChildWnd* NewChildFrame()
{
    return new CHistGraphFrame;
}

// The extra windows open on the one document and never make one.
CMultiDocTemplate* ExtraTemplate(const CRuntimeClass* viewClass)
{
    return new CMultiDocTemplate(IDR_TARXTYPE, nullptr, NewChildFrame, viewClass);
}

} // namespace

CCorvantaApp::CCorvantaApp() = default;

CCorvantaApp::~CCorvantaApp()
{
    ExitInstance();
}

bool CCorvantaApp::InitInstance()
{
    // Two instances would write the same settings and history files.
    if (!m_instanceLock.Acquire(platform::CurrentDirectory() / kInstanceLockFile)) {
        const int error = m_instanceLock.LastError();
        const QString text = error == 0
            ? QStringLiteral("TARX is already running in this folder.")
            : QStringLiteral("TARX cannot work in this folder: %1 cannot be opened (%2).")
                  .arg(QString::fromUtf8(kInstanceLockFile), QString::fromLocal8Bit(std::strerror(error)));
        MessageBox(text, QStringLiteral("TARX"), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    m_pMainTemplate = new CMultiDocTemplate(
        IDR_TARXTYPE,
        [this] {
            // The views reach the main window through their document.
            auto doc = std::make_unique<CPlantDocument>();
            doc->SetMainWindow(GetMainFrameWnd());
            return doc;
        },
        [] { return new CComplexFrameA; },
        RuntimeClassOf<CCorvantaView>());
    m_pHistGraphTemplate.reset(ExtraTemplate(RuntimeClassOf<CInvGraphView>()));
    m_pGrpGraphTemplate.reset(ExtraTemplate(RuntimeClassOf<CInvGrpGraphView>()));
    m_pHelpTemplate.reset(ExtraTemplate(RuntimeClassOf<CHelpView>()));
    AddDocTemplate(m_pMainTemplate);

    auto* frame = new CMainFrame;
    if (!frame->LoadFrame()) {
        delete frame;
        return false;
    }
    SetMainFrame(frame);

    if (!ProcessShellCommand())
        return false;

    frame->showMaximized();
    frame->InitLanguage();
    frame->setWindowTitle(QStringLiteral("TARX"));
    return true;
}

bool CCorvantaApp::ProcessShellCommand()
{
    const QStringList args = QCoreApplication::arguments();
    const QString path = args.size() > 1 ? args.at(1) : QString();
    return m_pMainTemplate && m_pMainTemplate->OpenDocumentFile(path) != nullptr;
}

int CCorvantaApp::ExitInstance()
{
    CloseAllDocuments();
    delete GetMainFrame();
    // Qt's own texts go back to English with the window that chose them.
    CQtTranslation::Use(QString());
    m_instanceLock.Release();
    return CWinApp::ExitInstance();
}

void CCorvantaApp::CloseForLostDisplay()
{
    // A second instance, refused, leaves the folder's log to the first.
    if (!m_instanceLock.IsHeld())
        return;
    CTraceLog::Append(platform::CurrentDirectory(), "stopped: the display connection was lost\n");
    CloseAllDocuments();
    m_instanceLock.Release();
}

CMainFrame* CCorvantaApp::GetMainFrameWnd() const
{
    return qobject_cast<CMainFrame*>(GetMainFrame());
}

const CommandMap* CCorvantaApp::GetCommandMap() const
{
    static const CommandMap map(CWinApp::GetCommandMap(), {
        ON_COMMAND(ID_APP_ABOUT, &CCorvantaApp::OnAppAbout),
    });
    return &map;
}

void CCorvantaApp::OnAppAbout()
{
    CAboutDlg dlg(GetMainFrame());
    dlg.DoModal();
}

void CCorvantaApp::LoadLanguage(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(g_strAppDir) / "Language";
    for (const std::filesystem::path& file : platform::FindFiles(folder, "ini")) {
        const std::string declared = platform::IniFile(file).GetString("Setting", "Language");
        if (!declared.empty() && declared == name) {
            g_strLangFile = file.string();
            g_langFileCodepage = name == "Chinese" ? platform::Codepage::Gbk : platform::Codepage::Windows1252;
            return;
        }
    }
    platform::MakeDir(folder);
    ExtractResourceFile(201, folder / "lang_eng.ini");
    ExtractResourceFile(200, folder / "lang_chn.ini");
    g_strLangFile = (folder / "lang_eng.ini").string();
    g_langFileCodepage = platform::Codepage::Windows1252;
}

bool CCorvantaApp::ExtractResourceFile(unsigned, const std::filesystem::path&)
{
    return false;
}
