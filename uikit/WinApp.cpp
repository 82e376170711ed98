#include "uikit/WinApp.h"

#include "uikit/AfxRes.h"
#include "uikit/MDIFrameWnd.h"
#include "uikit/MultiDocTemplate.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWinApp::CWinApp()
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetMainFrame(CMDIFrameWnd* frame)
{
    m_pMainWnd = frame;
}

CMDIFrameWnd* CWinApp::GetMainFrame() const
{
    return m_pMainWnd;
}

void CWinApp::AddDocTemplate(CMultiDocTemplate* docTemplate)
{
    m_templates.emplace_back(docTemplate);
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(QString());
}

void CWinApp::CloseAllDocuments()
{
    for (auto& t : m_templates)
        t->CloseAllDocuments();
}

const CommandMap* CWinApp::GetCommandMap() const
{
    static const CommandMap map(CCmdTarget::GetCommandMap(), {
        ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew),
        ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit),
    });
    return &map;
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->close();
}
