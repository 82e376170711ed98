#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/InstanceLock.h"
#include "shell/layout/VisualFramework.h"
#include "uikit/WinApp.h"

class CMainFrame;

// The application: one document, shown in the main child frame, and three
// more kinds of windows on it (history graph, group graph, help).
class CCorvantaApp : public CWinApp {
public:
    CCorvantaApp();
    ~CCorvantaApp() override;

    // Start-up: refuses a second instance in the folder, builds the document
    // templates and the main frame, opens the document, shows the window and
    // applies the stored language. False ends the program.
    bool InitInstance() override;
    // Closes the document (ending its workers) and the main window.
    int ExitInstance() override;
    // The close when the display has gone: one trace line, then the
    // document closes as at File > Exit (workers ended, files written) and
    // the folder's lock is freed; the windows, out of reach now, are left
    // to the process's end. Does nothing in an instance that holds no lock.
    void CloseForLostDisplay();

    void OnAppAbout();

    // Makes the file of the language name current: the first file of
    // Language/*.ini in the application folder whose [Setting] Language is
    // name exactly, else Language/lang_eng.ini.
    static void LoadLanguage(const std::string& name);
    // Writes a built-in language file; there are none, so this writes nothing
    // and returns false.
    static bool ExtractResourceFile(unsigned id, const std::filesystem::path& path);

    CMainFrame* GetMainFrameWnd() const;

    // The main template is owned by the registration, the others here.
    CMultiDocTemplate* m_pMainTemplate = nullptr;
    std::unique_ptr<CMultiDocTemplate> m_pHistGraphTemplate;
    std::unique_ptr<CMultiDocTemplate> m_pGrpGraphTemplate;
    std::unique_ptr<CMultiDocTemplate> m_pHelpTemplate;

protected:
    const CommandMap* GetCommandMap() const override;

private:
    // Opens the document: the file named on the command line, else a new one.
    bool ProcessShellCommand();

    platform::InstanceLock m_instanceLock;
};

// Name of the lock file that keeps a second instance out of the folder.
inline constexpr const char* kInstanceLockFile = "TARX.lock";

// The layout of the main child frame.
extern TVisualFramework g_Framework;
extern CCorvantaApp theApp;
