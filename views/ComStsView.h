#pragma once
#include <QImage>
#include <string>
#include <vector>

#include "uikit/BackgroundPicture.h"
#include "uikit/DC.h"
#include "uikit/View.h"

class CCorvantaDoc;

// The communication status tab: a cell per enabled COM port and per TCP link
// to a DLU, green while its link works and grey otherwise, with its settings
// and state; drawn again every 5 s.
class CComStsView : public CView {
    Q_OBJECT
public:
    CComStsView();
    ~CComStsView() override;

    CCorvantaDoc* GetDocument() const;

    void OnInitialUpdate() override;

    // One cell: its colour, title and three lines of label and value.
    struct Cell {
        COLORREF color;
        std::string title;
        std::string labels[3];
        std::string values[3];
        int valueX;  // from the cell's left edge
    };
    // The cells in drawing order: COM ports, then TCP links. With the document locked.
    static std::vector<Cell> BuildCells(const CCorvantaDoc& doc, int language);

    // The whole view for a client size: background, edges, cells and texts.
    QImage Render(const QSize& size);

    enum : unsigned { kRefreshTimer = 1 };
    static constexpr int kRefreshPeriod = 5000;

protected:
    // Draws the picture off screen and copies it to the window.
    void OnDraw(CDC& dc) override;
    void OnTimer(unsigned id) override;
    void mousePressEvent(QMouseEvent* event) override;
    void OnRButtonDown(const QPoint& point);

private:
    void DrawStatus(CDC& dc);
    void DrawCell(CDC& dc, const Cell& cell, int x0, int y0, int x1, int y1, bool wide);

    CBackgroundPicture m_background;
    QFont m_titleFont;
    QFont m_lineFont;
    QFont m_smallLineFont;
};
