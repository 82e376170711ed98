#pragma once
#include <QFont>
#include <QImage>
#include <QRect>
#include <string>
#include <vector>

#include "plant/Records.h"
#include "uikit/DC.h"
#include "uikit/View.h"

class CCorvantaDoc;

// The real-time graph tab: up to three inverters in panels stacked from top
// to bottom, each with up to two curves over its ring of the latest samples
// (DLU sensor items over the sensor ring of its DLU). Drawn every 2.5 s; the
// rings are copied under the document's lock and drawn outside it.
class CInvRtGraphView : public CView {
    Q_OBJECT
public:
    CInvRtGraphView();
    ~CInvRtGraphView() override;

    CCorvantaDoc* GetDocument() const;

    void OnInitialUpdate() override;

    // What one panel draws, copied from the document under its lock.
    struct PanelSource {
        bool used = false;            // the slot holds a serial
        bool found = false;           // and that inverter exists
        std::string caption;          // alias/serial or serial
        int channels[2] = {-1, -1};
        int sampleCount = 0;
        int writeIndex = 0;
        bool threePhase = false;
        std::vector<InvSample> samples;      // the whole ring, in storage order
        std::vector<InvSample3P> samples3P;  // three-phase inverters only
        bool hasDlu = false;
        int sensorCount = 0;
        int sensorHead = 0;
        std::vector<SensorSample> sensors;   // the DLU's whole ring
    };
    struct Snapshot {
        PanelSource panels[kGraphSlots];
        int usedSlots = 0;
        int language = 0;
    };
    // With the document locked by the caller.
    static Snapshot TakeSnapshot(CCorvantaDoc& doc);

    // The data-item code that a slot's channel plots; -1 for none or for an
    // index outside 0..29.
    static int ChannelCode(int channel);
    static bool IsSensorCode(int code);
    // Oldest and newest time of the inverter's ring and its DLU's sensor ring.
    static void GetTimeWindow(const PanelSource& src, int64_t& first, int64_t& last);
    // Range of a code's values over the filled entries; sensor values of
    // -9999 are skipped. Without a DLU a sensor item gives 0 and 0.
    static void GetMinMax(const PanelSource& src, int code, int64_t& max, int64_t& min);

    // The plotting area for a client size and the panels of slotCount slots.
    struct Layout {
        int left, top, right, bottom;
        int panelHeight;  // H
        int width;        // W
        int PanelTop(int p) const { return top + p * panelHeight; }
        int PlotBottom(int p) const { return PanelTop(p) + panelHeight - 30; }
    };
    static Layout MakeLayout(const QSize& client, int slotCount);
    // x of a time: the left edge when the window spans no time.
    static int TimeX(const Layout& l, int64_t t, int64_t first, int64_t span);
    // y of a value in panel p.
    static int ValueY(const Layout& l, int p, int64_t v, int64_t min, int64_t range);

    // x of a curve's item name above panel: left of the plot for side 0,
    // at its right edge for side 1 but within the client area.
    static int ItemLabelX(const Layout& l, int side, int textWidth);

    // The whole view for a client size, drawn from a snapshot into the
    // off-screen buffer, which is made again when the size changes.
    const QImage& Render(const QSize& size, const Snapshot& snap);
    const QImage& Buffer() const { return m_Buffer; }

    // Lets the user choose the inverters and channels; saves them on OK.
    void OnGraphSetting();
    // Fills the buffer with white (after the selection dialog).
    void ClearBuffer();
    // The record settings, saved on OK.
    void OnRecordSetting();

    enum : unsigned { kRedrawTimer = 1 };
    static constexpr int kRedrawPeriod = 2500;
    static constexpr COLORREF kBackground = 0xD3D3D3;
    static constexpr COLORREF kPanel = 0xF5F5F5;
    static constexpr COLORREF kFirstCurve = 0x0000F0;
    static constexpr COLORREF kSecondCurve = 0xFF0000;

protected:
    // Runs the selection dialog; IDOK or IDCANCEL. Tests replace it.
    virtual int RunGraphInvSet(class CGraphInvSet& dlg);

    void OnDraw(CDC& dc) override;
    void OnTimer(unsigned id) override;
    void mousePressEvent(QMouseEvent* event) override;
    const CommandMap* GetCommandMap() const override;

private:
    void DrawPanelGrid(CDC& dc, const Layout& l, int slotCount);
    void PlotInverter(CDC& dc, const Layout& l, const PanelSource& src, int p, const QFont& font, int language);
    // Draws one curve; false when the panel ends there (a sensor item without a DLU).
    bool PlotCurve(CDC& dc, const Layout& l, const PanelSource& src, int p, int code, int64_t first, int64_t span,
                   int64_t min, int64_t range);
    void DrawValueAxis(CDC& dc, const Layout& l, int p, int side, int code, int64_t max, int64_t min, int language);
    void DrawTimeAxis(CDC& dc, const Layout& l, int p, const PanelSource& src);
    void DrawCaption(CDC& dc, const Layout& l, int p, const PanelSource& src);

    QFont m_SmallFont;
    QFont m_LargeFont;
    QImage m_Buffer;
};
