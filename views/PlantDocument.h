#pragma once
#include <memory>

#include "uikit/Document.h"

class CCorvantaDoc;
class CMainWindowRequests;
class CView;

// The one document of the program as the window machinery sees it: it owns
// the plant document, which knows nothing of windows, and gives the views
// their way to it.
class CPlantDocument : public CDocument {
public:
    CPlantDocument();
    ~CPlantDocument() override;

    // Hint of UpdateAllViews: the language in effect changed, so every view
    // shows its texts anew.
    static constexpr unsigned kLanguageHint = 1;

    CCorvantaDoc& Plant() { return *m_plant; }
    // The main window the views ask to open frames and show tabs; null
    // without one (a view alone in a test).
    CMainWindowRequests* MainWindow() const { return m_mainWindow; }
    void SetMainWindow(CMainWindowRequests* mainWindow) { m_mainWindow = mainWindow; }

    // Ends the workers before the frames go.
    void OnCloseDocument() override;
    // Clears the extra-frame record of a closing frame.
    bool CanCloseFrame(CFrameWnd* frame) override;

    // The plant document of a window document or of a view's document; null without one.
    static CCorvantaDoc* PlantOf(CDocument* doc);
    static CCorvantaDoc* PlantOf(const CView* view);
    // The main window of a view's document, or null.
    static CMainWindowRequests* MainWindowOf(const CView* view);

private:
    std::unique_ptr<CCorvantaDoc> m_plant;
    CMainWindowRequests* m_mainWindow = nullptr;
};
