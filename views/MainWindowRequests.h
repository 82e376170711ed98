#pragma once

class CFrameWnd;

// What a view or graph may ask of the main window. The main frame implements
// it and the shell hands it to the window document, so the windows below the
// shell never name the main frame.
class CMainWindowRequests {
public:
    // Opens the history-graph or group-graph window on the document, or
    // brings the open one to the front; null when none can be made.
    virtual CFrameWnd* OpenHistGraphFrame() = 0;
    virtual CFrameWnd* OpenGrpGraphFrame() = 0;
    // Brings the main child frame to the front with the real-time graph on top.
    virtual void ShowRealTimeGraph() = 0;
    // Enables or greys the DLU items of the menu bar.
    virtual void EnableDluMenu(bool enable) = 0;

protected:
    ~CMainWindowRequests() = default;
};
