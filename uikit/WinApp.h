#pragma once
#include <QPointer>
#include <memory>
#include <vector>

#include "uikit/CmdTarget.h"

class CMDIFrameWnd;
class CMultiDocTemplate;

// The application: the last stop of every command route, the main window and
// the registered document templates. There is at most one at a time.
class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return 0; }

    void SetMainFrame(CMDIFrameWnd* frame);
    CMDIFrameWnd* GetMainFrame() const;

    // Takes ownership; File New opens a document of the first one.
    void AddDocTemplate(CMultiDocTemplate* docTemplate);
    void OnFileNew();
    void CloseAllDocuments();

protected:
    const CommandMap* GetCommandMap() const override;
    void OnAppExit();

private:
    QPointer<CMDIFrameWnd> m_pMainWnd;
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
};

CWinApp* AfxGetApp();
