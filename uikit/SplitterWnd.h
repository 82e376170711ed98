#pragma once
#include <QPointer>
#include <QSize>
#include <vector>

#include "uikit/AfxRes.h"
#include "uikit/Wnd.h"

class QSplitter;
struct CRuntimeClass;

// A static splitter of rows x columns panes. Each pane keeps the size its
// view was created with, or the user dragged it to; the last row and column
// take what is left.
class CSplitterWnd : public CWnd {
    Q_OBJECT
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // Makes the panes and joins parent: as its pane id's pane when parent is
    // a splitter, as the client pane when it is a frame, else as a child.
    bool CreateStatic(QWidget* parent, int rows, int cols, unsigned id = AFX_IDW_PANE_FIRST);
    // Creates a window of the class in a pane.
    bool CreateView(int row, int col, const CRuntimeClass* viewClass, QSize initialSize,
                    CCreateContext* context);

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_cols; }
    QWidget* GetPane(int row, int col) const;
    unsigned IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    bool IsChildPane(const QWidget* w, int* row = nullptr, int* col = nullptr) const;
    // The pane that holds the frame's active view, or null.
    QWidget* GetActivePane(int* row = nullptr, int* col = nullptr) const;

    // The splitter that w is a pane of, or null.
    static CSplitterWnd* FromPane(const QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts a created window into the pane of id.
    void AttachPane(QWidget* w, unsigned id);
    void SetPaneWidget(int row, int col, QWidget* w);
    void ApplySizes(QSplitter* s, const std::vector<int>& ideal);

    int m_rows = 0;
    int m_cols = 0;
    QSplitter* m_outer = nullptr;
    std::vector<QSplitter*> m_rowSplitters;
    std::vector<QPointer<QWidget>> m_panes;
    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
};
