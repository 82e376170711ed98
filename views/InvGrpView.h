#pragma once
#include <string>
#include <utility>
#include <vector>

#include "plant/Records.h"
#include "views/TileView.h"

class CCmdUI;

// The inverter group tab: a tile per group, coloured by the state of its
// members and listing the sums and counts its channels name; drawn again
// every 3 s. A click picks the group that the group graph shows.
class CInvGrpView : public CTileView {
    Q_OBJECT
public:
    CInvGrpView();
    ~CInvGrpView() override;

    // One tile: its colour, name and the label and value of each channel.
    struct Tile {
        COLORREF color = 0;
        std::string name;
        std::vector<std::pair<std::string, std::string>> lines;
    };
    // With the document locked.
    static COLORREF GetGroupColor(CCorvantaDoc& doc, const InvGroup& group);
    static std::string GetTileText(CCorvantaDoc& doc, const InvGroup& group, int index, int language);
    static std::vector<Tile> BuildTiles(CCorvantaDoc& doc, int language);

    // The group picked by a click, -1 for none.
    int GetSelectedGroup() const { return m_nSelGroup; }
    // The group under a point of the client area, -1 for none.
    int GroupAt(const QPoint& point) const;
    void OnLButtonDown(const QPoint& point) override;
    void OnGroupGraph();
    void OnGroupSetting();

    static constexpr int kRefreshPeriod = 3000;
    static constexpr int kColumns = 4;
    // Right of the fourth column; no tile lies there.
    static constexpr int kRightStrip = 20;

protected:
    void Collect(CCorvantaDoc* doc, int language) override;
    void DrawTiles(CDC& dc, const QSize& size) override;
    void OnRButtonDown(const QPoint& point) override;
    const CommandMap* GetCommandMap() const override;

private:
    void OnUpdateGroupGraph(CCmdUI* ui);
    void DrawGroupTexts(CDC& dc, const Tile& tile, bool selected, int x0, int y0, int x1, int y1, bool wide);

    std::vector<Tile> m_tiles;
    int m_nTileWidth = 0;
    int m_nTileHeight = 0;
    int m_nSelGroup = -1;
};
