#pragma once
#include <QFont>
#include <QImage>
#include <QRegion>
#include <string>
#include <vector>

#include "plant/Records.h"
#include "uikit/BackgroundPicture.h"
#include "uikit/DC.h"
#include "uikit/TileDrawing.h"
#include "uikit/View.h"

class CCmdUI;
class CCorvantaDoc;
class QScrollBar;

// The overview tab: every inverter as a coloured tile, 5 columns by 4 rows
// a page, with its title and the live values of its overview channels. It
// paints on a 3 s timer, follows a selection made elsewhere on a 0.2 s
// timer, makes a clicked tile's inverter current and opens the full view of
// a double-clicked one.
class CInvOverView : public CView {
    Q_OBJECT
public:
    CInvOverView();
    ~CInvOverView() override;

    CCorvantaDoc* GetDocument() const;

    void OnInitialUpdate() override;

    // One paint into the off-screen picture, which the window then shows.
    const QImage& DrawOverview();
    // The paint timer's tick: draws again only the tiles whose contents
    // changed since the page was drawn, and shows just those; a page that
    // cannot be brought up to date that way is painted whole.
    void RepaintChangedTiles();
    // Scrolls to the marked inverter when the mark has moved to another tile.
    void FollowSelection();

    // The devices in tile order; gives their count. With the document locked.
    int BuildDeviceList();
    // The tile colour of one record. With the document locked: an inverter
    // that is not online forgets its open fault mode.
    static COLORREF GetStatusColor(InvRecord& inv);
    // The title of a tile: the alias, else the serial.
    static std::string TileTitle(const InvRecord& inv);
    // Value text of overview channel index; sensor is the newest sample of
    // the inverter's DLU, or null.
    static std::string FormatChannelValue(int index, const InvRecord& inv, const SensorSample* sensor, int language);
    // The newest sensor sample of the first DLU that lists an inverter with
    // this serial; null when none or when its ring is empty. With the document locked.
    const SensorSample* GetDluSensorSample(const char* serial) const;

    // Scroll codes of the vertical bar, as the window system numbers them.
    enum : int {
        SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3,
        SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8
    };
    void OnVScroll(int code, int pos);
    void OnSize(int cx, int cy);
    void OnLButtonDown(QPoint point);
    void OnLButtonDblClk(QPoint point);
    // The device popup at a point of the view, owned by the top-level frame.
    void OnRButtonDown(QPoint point);

    // Commands of the device popup and of the main menu while the overview is active.
    void OnSelectChannels();
    void OnStartRecord();
    void OnStopRecord();
    void OnRecordSetting();
    void OnDisconnect();
    void OnReconnect();
    void OnReregister();
    void OnHistoryGraph();
    void OnAliasName();
    void OnSerialNo();

    // Device commands on the document's current inverter (popup and main menu).
    void OnSetParameters();
    void OnSetPowerFactor();
    void OnSetPowerLimit();
    void OnResetETotal();
    // The parameter-write message of the parameter dialog: queues the pair
    // for the current inverter; answers 0.
    long OnParamWrite(uintptr_t wParam, intptr_t lParam);

    int TopRow() const { return m_nTopRow; }
    int DeviceCount() const { return m_nDeviceCount; }
    InvRecord* SelectedRecord() const { return m_pSelected; }
    QScrollBar* ScrollBar() const { return m_pScrollBar; }
    // The off-screen picture as the last paint or tick left it.
    const QImage& Canvas() const { return m_Canvas; }

    enum : unsigned { kPaintTimer = 1, kFollowTimer = 2 };
    static constexpr int kPaintPeriod = 3000;
    static constexpr int kFollowPeriod = 200;
    static constexpr unsigned kScrollBarId = 4681;
    static constexpr int kColumns = tile::kColumns;
    static constexpr int kRows = tile::kRows;
    static constexpr int kTilesPerPage = kColumns * kRows;
    static constexpr int kScrollBarWidth = 20;

    static constexpr COLORREF kGrey = 0xBCBCBC;
    static constexpr COLORREF kGreen = 0x00F000;
    static constexpr COLORREF kRed = 0x0000FF;
    static constexpr COLORREF kNearWhite = 0xF0F0F0;
    static constexpr COLORREF kBackground = tile::kPlainBackground;
    static constexpr COLORREF kBorder = tile::kBorderColor;

protected:
    const CommandMap* GetCommandMap() const override;
    // Shows the full view of an inverter, modally, in the document's language.
    virtual void OpenFullView(InvRecord& inv);

    void OnDraw(CDC& dc) override;
    void OnTimer(unsigned id) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Tile;
    // Index of the device under a point of the tiles; -1 when none is.
    int TileIndexAt(QPoint point) const;
    void UpdateScrollBar();
    // What the visible tiles show, copied under the lock.
    std::vector<Tile> CollectTiles();
    std::string BackgroundPath() const;
    // The page over the picture: every tile's frame, and the texts of every
    // tile or, with textsOf, of the tiles it marks.
    void DrawPage(CDC& dc, const std::vector<Tile>& tiles, const std::vector<bool>* textsOf);
    QRect TileRect(int k) const;
    // Asks for a paint of the page left of the scroll bar.
    void UpdateTilesArea();
    void DrawTileTexts(CDC& dc, const Tile& tile, int x0, int y0, int x1, int y1);
    void DrawChannelLine(CDC& dc, const Tile& tile, int n, int x, int y, int right);
    // The tree carries out a rename request of the selected record.
    void RequestRename(uint32_t request);

    void OnUpdateNeedsInverter(CCmdUI* ui);
    void OnUpdateStartRecord(CCmdUI* ui);
    void OnUpdateStopRecord(CCmdUI* ui);
    void OnUpdateDisconnect(CCmdUI* ui);

    QFont m_TitleFont;
    QFont m_ChannelFont;
    QFont m_ChannelFontSmall;
    QFont m_ErrorFont;
    QImage m_Canvas;
    CBackgroundPicture m_background;
    QScrollBar* m_pScrollBar = nullptr;
    bool m_bInitialised = false;
    int m_nTileWidth = 0;
    int m_nTileHeight = 0;
    int m_nTopRow = 0;
    InvRecord* m_pSelected = nullptr;
    int m_nClickedIndex = -1;
    int m_nDeviceCount = -1;
    int m_nFollowedIndex = -1;
    // The page in the canvas: what its tiles show, its picture and its first row.
    bool m_bCanvasDrawn = false;
    std::vector<Tile> m_drawnTiles;
    std::string m_drawnPath;
    int m_nDrawnTopRow = 0;
    // Parts of the canvas drawn by the paint timer and not yet shown.
    QRegion m_TilesReady;
    InvRecord* m_DeviceList[kMaxInverters] = {};
};
