#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

struct CCreateContext;
struct CRuntimeClass;
class TVisualFramework;

// One node of a layout tree: a splitter, a window in a splitter pane, a tab
// window, a view on a tab or a view that fills the frame. The framework
// creates the node's window and remembers it here.
class TVisualObject {
public:
    enum Kind : int {
        kNone = 0,            // a tab constructor given a class that is neither a tab window nor a view
        kSplitter = 1,        // top level, or on a tab of the parent tab window
        kPane = 2,            // window in a pane of the parent splitter
        kNestedSplitter = 3,  // splitter in a pane of the parent splitter
        kTabWindow = 4,
        kTabView = 5,         // view on a tab of the parent tab window
        kSingleView = 6,      // view filling the frame
    };
    enum Flags : unsigned {
        kTabsTop = 1,     // for a tab window: strip at the top
        kTabsBottom = 2,  // for a tab window: strip at the bottom
        kActiveTab = 4,   // for a node on a tab: its tab is made current when built
    };

    // Splitter of rows x cols.
    TVisualObject(unsigned id, const QString& title, int rows, int cols, CCreateContext* context,
                  unsigned flags = 0);
    // Window of viewClass in pane (row, col) of the parent splitter, initially cx x cy.
    TVisualObject(unsigned id, int row, int col, CCreateContext* context, const CRuntimeClass* viewClass,
                  int cx, int cy, unsigned flags = 0);
    // Splitter of rows x cols in pane (row, col) of the parent splitter.
    TVisualObject(unsigned id, int row, int col, int rows, int cols, CCreateContext* context,
                  unsigned flags = 0);
    // A tab window when viewClass is one, else a view on a tab of the parent tab window.
    TVisualObject(unsigned id, const QString& title, CCreateContext* context, const CRuntimeClass* viewClass,
                  unsigned flags = 0);
    // A single view filling the frame.
    TVisualObject(unsigned id, CCreateContext* context, const CRuntimeClass* viewClass);
    virtual ~TVisualObject();
    TVisualObject(const TVisualObject&) = delete;
    TVisualObject& operator=(const TVisualObject&) = delete;

    int GetKind() const { return m_kind; }
    unsigned GetId() const { return m_id; }
    // The window built for the node; null before the build or once it is gone.
    QWidget* GetWnd() const { return m_window; }
    QWidget* GetParentWnd() const { return m_parentWnd; }
    const QString& GetTitle() const { return m_title; }
    unsigned GetFlags() const { return m_flags; }
    TVisualObject* GetParent() const { return m_parent; }
    TVisualFramework* GetFramework() const { return m_framework; }
    const std::vector<TVisualObject*>& GetChildren() const { return m_children; }
    bool IsEnabled() const { return m_enabled; }
    void Enable(bool enable) { m_enabled = enable; }
    char GetHotKey() const { return m_hotKey; }
    void SetHotKey(char key) { m_hotKey = key; }

private:
    friend class TVisualFramework;

    int m_kind = kNone;
    unsigned m_id;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_parentWnd;
    QString m_title;
    int m_rows = 0, m_cols = 0;
    int m_row = 0, m_col = 0;
    CCreateContext* m_context = nullptr;
    const CRuntimeClass* m_viewClass = nullptr;
    int m_cx = 0, m_cy = 0;
    bool m_enabled = true;
    unsigned m_flags = 0;
    char m_hotKey = 0;
    TVisualObject* m_parent = nullptr;
    TVisualFramework* m_framework = nullptr;
    std::vector<TVisualObject*> m_children;  // owned by the framework
};
