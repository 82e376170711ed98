#pragma once
#include <QFont>
#include <string>
#include <vector>

#include "views/TileView.h"

class CCorvantaDoc;

// The communication status tab: a cell per enabled COM port and per TCP link
// to a DLU, green while its link works and grey otherwise, with its settings
// and state; drawn again every 5 s.
class CComStsView : public CTileView {
    Q_OBJECT
public:
    CComStsView();
    ~CComStsView() override;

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

    static constexpr int kRefreshPeriod = 5000;

protected:
    void Collect(CCorvantaDoc* doc, int language) override;
    void DrawTiles(CDC& dc, const QSize& size) override;
    void OnRButtonDown(const QPoint& point) override;
    const CommandMap* GetCommandMap() const override;

private:
    // Configure: the communication settings, then the workers of the new lists.
    void OnCommConfigure();
    void DrawCell(CDC& dc, const Cell& cell, int x0, int y0, int x1, int y1, bool wide);

    std::vector<Cell> m_cells;
    QFont m_titleFont;
    QFont m_lineFont;
    QFont m_smallLineFont;
};
