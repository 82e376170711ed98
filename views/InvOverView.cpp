#include "views/InvOverView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <utility>

#include "dialogs/InvCommands.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "plant/DocLanguage.h"
#include "views/PlantDocument.h"
#include "uikit/CmdUI.h"
#include "uikit/MessageBox.h"
#include "uikit/TileDrawing.h"
#include "views/DecimalText.h"
#include "views/DeviceCommands.h"
#include "views/InvFullView.h"

using platform::FieldText;
using platform::Format;
using platform::LoadShared;

namespace {

const std::string kSixteenBlanks(16, ' ');
constexpr int kNoChannel = 30;
constexpr int kErrorChannel = 10;
constexpr int kFirstSensorChannel = 26; // 26-29: the DLU's sensor values
constexpr int16_t kNoSensorValue = -9999;
constexpr int kValueOffset = 80;

// A value in tenths: -25 reads "-2.5", -5 reads "-0.5".
std::string Tenths(int64_t value)
{
    return DecimalText(value, 1);
}

std::string WithUnit(const std::string& value, const std::string& unit)
{
    return value + " " + unit;
}

// "NA <unit>" when na, else the value with its unit.
std::string Measured(bool na, const std::string& value, const std::string& unit)
{
    return na ? WithUnit("NA", unit) : WithUnit(value, unit);
}

int ListSlots(int32_t count, int limit)
{
    return std::clamp(LoadShared(count), 0, limit);
}

} // namespace

// What one visible tile shows, taken under the document lock and drawn after it.
struct CInvOverView::Tile {
    COLORREF color = kGrey;
    bool selected = false;
    std::string title;
    bool answered = false;
    int channelCount = 0;
    std::array<int, 5> channels{};
    std::array<std::string, 5> labels;
    std::array<std::string, 5> values;

    bool operator==(const Tile&) const = default;
};

CInvOverView::CInvOverView()
    : m_TitleFont(tile::TitleFont()),
      m_ChannelFont(tile::LineFont(true)),
      m_ChannelFontSmall(tile::LineFont(false)),
      m_ErrorFont(MakeFont("Arial", 12, 600))
{
    m_ErrorFont.setStyleHint(QFont::SansSerif);
    // Every pixel comes from the off-screen picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CInvOverView::~CInvOverView() = default;

CCorvantaDoc* CInvOverView::GetDocument() const
{
    return CPlantDocument::PlantOf(this);
}

void CInvOverView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (m_bInitialised)
        return;
    m_pScrollBar = new QScrollBar(Qt::Vertical, this);
    CWnd::SetDlgCtrlID(m_pScrollBar, kScrollBarId);
    m_pScrollBar->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
    m_pScrollBar->setSingleStep(1);
    m_pScrollBar->setPageStep(kRows);
    m_pScrollBar->setRange(0, 0);
    m_pScrollBar->show();
    m_pScrollBar->setEnabled(false);
    connect(m_pScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: OnVScroll(SB_LINEUP, 0); break;
        case QAbstractSlider::SliderSingleStepAdd: OnVScroll(SB_LINEDOWN, 0); break;
        case QAbstractSlider::SliderPageStepSub: OnVScroll(SB_PAGEUP, 0); break;
        case QAbstractSlider::SliderPageStepAdd: OnVScroll(SB_PAGEDOWN, 0); break;
        case QAbstractSlider::SliderToMinimum: OnVScroll(SB_TOP, 0); break;
        case QAbstractSlider::SliderToMaximum: OnVScroll(SB_BOTTOM, 0); break;
        case QAbstractSlider::SliderMove: OnVScroll(SB_THUMBTRACK, m_pScrollBar->sliderPosition()); break;
        default: break;
        }
    });
    m_bInitialised = true;
    update();
    SetTimer(kPaintTimer, kPaintPeriod);
    SetTimer(kFollowTimer, kFollowPeriod);
}

void CInvOverView::OnTimer(unsigned id)
{
    if (id == kPaintTimer)
        RepaintChangedTiles();
    else
        FollowSelection();
}

void CInvOverView::OnDraw(CDC& dc)
{
    dc.Painter().drawImage(0, 0, DrawOverview());
}

int CInvOverView::BuildDeviceList()
{
    const CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return m_nDeviceCount = 0;
    int collected = 0;
    auto take = [&](InvRecord* const* list, int length) {
        for (int i = 0; i < length && collected < kMaxInverters; ++i)
            if (list[i])
                m_DeviceList[collected++] = list[i];
    };
    const int dlus = ListSlots(doc->dluCount, kMaxDlus);
    for (int d = 0; d < dlus; ++d)
        take(doc->dlus[d].inverters, ListSlots(doc->dlus[d].inverterCount, kMaxDluInverters));
    for (int p = 0; p < kMaxComChannels; ++p)
        take(doc->portInverters[p], ListSlots(doc->portInverterCount[p], kMaxPortDevices));
    m_nDeviceCount = std::clamp(doc->treeNodeCount, 0, collected);
    return m_nDeviceCount;
}

COLORREF CInvOverView::GetStatusColor(InvRecord& inv)
{
    if (LoadShared(inv.sampleCount) == 0)
        return kGrey;
    if (LoadShared(inv.linkState) != kLinkOnline) {
        platform::StoreShared(inv.lastFaultMode, 0);
        return kGrey;
    }
    switch (inv.openFault.code) {
    case kModeWait: return kGrey;
    case kModeNormal: return kGreen;
    case kModeFault:
    case kModePermanentFault: return kRed;
    default: return kNearWhite;
    }
}

std::string CInvOverView::TileTitle(const InvRecord& inv)
{
    if (inv.serial[0] == '\0')
        return {};
    // Cut only when drawn, by the room of the tile.
    return std::string(inv.alias[0] != '\0' ? FieldText(inv.alias) : FieldText(inv.serial));
}

const SensorSample* CInvOverView::GetDluSensorSample(const char* serial) const
{
    const CCorvantaDoc* doc = GetDocument();
    if (!doc || !serial)
        return nullptr;
    const int dlus = ListSlots(doc->dluCount, kMaxDlus);
    for (int d = 0; d < dlus; ++d) {
        const DluRecord& dlu = doc->dlus[d];
        const int length = ListSlots(dlu.inverterCount, kMaxDluInverters);
        for (int i = 0; i < length; ++i) {
            if (dlu.inverters[i] && SerialMatches(dlu.inverters[i]->serial, serial)) {
                if (LoadShared(dlu.sensorCount) <= 0)
                    return nullptr;
                return &dlu.sensors[CCorvantaDoc::NewestRingIndex(dlu.sensorWriteIndex)];
            }
        }
    }
    return nullptr;
}

std::string CInvOverView::FormatChannelValue(int index, const InvRecord& inv, const SensorSample* sensor,
                                             int language)
{
    const int newest = CCorvantaDoc::NewestRingIndex(inv.writeIndex);
    const InvSample& s = inv.samples[newest];
    const InvSample3P& block = inv.samples3P[newest];
    const bool offline = LoadShared(inv.linkState) == kLinkOffline;
    const bool three = inv.threePhase != 0;
    const uint16_t vpv[3] = {s.Vpv1, s.Vpv2, s.Vpv3};
    const uint16_t ipv[3] = {s.Ipv1, s.Ipv2, s.Ipv3};
    switch (index) {
    case 0: return Measured(offline, Tenths(s.temperature), GetDegreeCelsius());
    case 1: return Measured(offline, Tenths(three ? block.Iac[0] : s.Iac), "A");
    case 2: return Measured(offline, Tenths(three ? block.Vac[0] : s.Vac), "V");
    case 3: return Measured(offline, DecimalText(s.Fac, 2), "Hz");
    case 4: return Measured(offline, Format("%u", unsigned{s.Pac}), "W");
    case 5: return offline ? "NA " : GetInvStateText(s.warningCode);
    case 6: return WithUnit(Tenths(s.ETotal), "kWh");
    case 7: return WithUnit(DecimalText(s.EToday, 2), "kWh");
    case 8: return WithUnit(Format("%u", s.hTotal), "h");
    case 9: return offline ? GetLangStr_Disconnect(language) : GetInvModeText(s.mode, language);
    case 10: return offline || s.errorBits == 0 ? kSixteenBlanks : GetErrorBitText(s.errorBits, language);
    case 11: case 12: case 13: {
        const uint16_t v = vpv[index - 11];
        return Measured(offline || v == 0, Tenths(v), "V");
    }
    case 14: case 15: case 16: {
        const uint16_t i = ipv[index - 14];
        return Measured(offline || i == 0, Tenths(i), "A");
    }
    case 17: case 18: case 19: {
        const int64_t v = vpv[index - 17], i = ipv[index - 17];
        return Measured(offline || v == 0 || i == 0, Format("%lld", static_cast<long long>(i * v / 100)), "W");
    }
    case 20: case 21: case 22: {
        const uint16_t i = block.Iac[index - 20];
        return Measured(offline || !three || i == 0, Tenths(i), "A");
    }
    case 23: case 24: case 25: {
        const uint16_t v = block.Vac[index - 23];
        return Measured(offline || !three || v == 0, Tenths(v), "V");
    }
    case 26: case 27: {
        const int16_t t = !sensor ? kNoSensorValue : index == 26 ? sensor->temperature1 : sensor->temperature2;
        return Measured(t == kNoSensorValue, Tenths(t), GetCelsiusSign());
    }
    case 28: case 29: {
        const int16_t r = !sensor ? kNoSensorValue : index == 28 ? sensor->irradiance1 : sensor->irradiance2;
        return Measured(r == kNoSensorValue, Format("%d", r), "W/m^2");
    }
    default: return kSixteenBlanks;
    }
}

void CInvOverView::UpdateScrollBar()
{
    if (!m_pScrollBar)
        return;
    const QSignalBlocker block(m_pScrollBar);
    if (m_nDeviceCount <= kTilesPerPage) {
        m_nTopRow = 0;
        m_pScrollBar->setEnabled(false);
        return;
    }
    const int rows = (m_nDeviceCount + kColumns - 1) / kColumns;
    m_pScrollBar->setRange(0, rows - 1);
    if (m_nTopRow >= rows)
        m_nTopRow = 0;
    m_pScrollBar->setValue(m_nTopRow);
    m_pScrollBar->setEnabled(true);
}

std::vector<CInvOverView::Tile> CInvOverView::CollectTiles()
{
    // Everything a tile shows is copied under the lock; drawing goes without it.
    std::vector<Tile> tiles;
    CCorvantaDoc* doc = GetDocument();
    if (!doc) {
        m_nDeviceCount = 0;
        return tiles;
    }
    auto lock = doc->Lock();
    const int language = EffectiveLanguage(*doc);
    BuildDeviceList();
    UpdateScrollBar();
    for (int k = 0; k < kTilesPerPage && m_nTopRow * kColumns + k < m_nDeviceCount; ++k) {
        InvRecord& inv = *m_DeviceList[m_nTopRow * kColumns + k];
        Tile& tile = tiles.emplace_back();
        tile.color = GetStatusColor(inv);
        tile.selected = inv.selected != 0;
        tile.title = TileTitle(inv);
        tile.answered = LoadShared(inv.answered) != 0;
        if (!tile.answered)
            continue;
        tile.channelCount = std::clamp(inv.overviewChannelCount, 0, 5);
        // The look-up walks every DLU's list: done only for a tile that shows a sensor value.
        const SensorSample* sensor = nullptr;
        bool sensorLooked = false;
        for (int n = 0; n < tile.channelCount; ++n) {
            const int index = inv.overviewChannels[n] < kNoChannel ? inv.overviewChannels[n] : kNoChannel;
            if (index >= kFirstSensorChannel && !std::exchange(sensorLooked, true))
                sensor = GetDluSensorSample(std::string(FieldText(inv.serial)).c_str());
            tile.channels[n] = index;
            tile.labels[n] = index < kNoChannel ? GetDataNameText(index, language) : kSixteenBlanks;
            tile.values[n] = FormatChannelValue(index, inv, sensor, language);
        }
    }
    return tiles;
}

std::string CInvOverView::BackgroundPath() const
{
    const CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return {};
    auto lock = doc->Lock();
    return doc->overviewBackground;
}

const QImage& CInvOverView::DrawOverview()
{
    const std::string path = BackgroundPath();
    const QSize size(std::max(width(), 1), std::max(height(), 1));
    // The picture is read without the lock.
    m_background.Update(path, size);
    if (m_Canvas.size() != size)
        m_Canvas = QImage(size, QImage::Format_RGB32);
    std::vector<Tile> tiles = CollectTiles();
    QPainter painter(&m_Canvas);
    CDC dc(painter);
    DrawPage(dc, tiles, nullptr);
    m_drawnTiles = std::move(tiles);
    m_drawnPath = path;
    m_nDrawnTopRow = m_nTopRow;
    m_bCanvasDrawn = true;
    return m_Canvas;
}

void CInvOverView::DrawPage(CDC& dc, const std::vector<Tile>& tiles, const std::vector<bool>* textsOf)
{
    const int cx = m_Canvas.width(), cy = m_Canvas.height();
    m_background.Draw(dc, m_Canvas.size(), kBackground);
    m_nTileWidth = (cx - kScrollBarWidth) / kColumns;
    m_nTileHeight = cy / kRows;
    tile::DrawViewEdges(dc, 0, 0, cx - kScrollBarWidth, cy);
    const int shown = static_cast<int>(tiles.size());
    for (int k = 0; k < shown; ++k) {
        const QRect cell = TileRect(k);
        const int x0 = cell.left(), x1 = x0 + m_nTileWidth, y0 = cell.top(), y1 = y0 + m_nTileHeight;
        tile::DrawBorder(dc, x0, y0, x1, y1);
        tile::FillBody(dc, x0, y0, x1, y1, tiles[k].color);
        if (tiles[k].selected) {
            dc.SetBrush(RGB(0, 0, 0));
            dc.Rectangle(x0 + 2, y0 + 2, x1 - 2, y0 + 24);
        }
        tile::DrawTitleRule(dc, x0, y0, x1);
    }
    for (int k = 0; k < shown; ++k) {
        if (textsOf && !(*textsOf)[k])
            continue;
        const QRect cell = TileRect(k);
        DrawTileTexts(dc, tiles[k], cell.left(), cell.top(), cell.left() + m_nTileWidth, cell.top() + m_nTileHeight);
    }
}

QRect CInvOverView::TileRect(int k) const
{
    return QRect(k % kColumns * m_nTileWidth, k / kColumns * m_nTileHeight, m_nTileWidth, m_nTileHeight);
}

void CInvOverView::RepaintChangedTiles()
{
    const QSize size(std::max(width(), 1), std::max(height(), 1));
    // Only a page drawn whole before, at this size, over this picture and
    // from this row, can be brought up to date tile by tile.
    if (!m_bCanvasDrawn || !isVisible() || size != m_Canvas.size() || BackgroundPath() != m_drawnPath) {
        update();
        return;
    }
    std::vector<Tile> tiles = CollectTiles();
    if (m_nTopRow != m_nDrawnTopRow || tiles.size() != m_drawnTiles.size()) {
        UpdateTilesArea();
        return;
    }
    // The frames of every tile are drawn again under the changed tiles, since
    // the borders of their neighbours reach into them; the texts only of the
    // changed tiles, the others' stay inside their own tiles.
    std::vector<bool> changedTiles(tiles.size());
    QRegion changed;
    for (size_t k = 0; k < tiles.size(); ++k) {
        changedTiles[k] = !(tiles[k] == m_drawnTiles[k]);
        if (changedTiles[k])
            changed += TileRect(static_cast<int>(k));
    }
    if (changed.isEmpty())
        return;
    QPainter painter(&m_Canvas);
    painter.setClipRegion(changed);
    CDC dc(painter);
    DrawPage(dc, tiles, &changedTiles);
    m_drawnTiles = std::move(tiles);
    m_TilesReady += changed;
    update(changed);
}

void CInvOverView::paintEvent(QPaintEvent* event)
{
    // Tiles that the paint timer has just drawn go to the window as they are;
    // any other paint draws the whole page.
    if (!m_TilesReady.isEmpty() && (event->region() - m_TilesReady).isEmpty()) {
        QPainter painter(this);
        for (const QRect& rect : event->region())
            painter.drawImage(rect.topLeft(), m_Canvas, rect);
        m_TilesReady -= event->region();
        return;
    }
    m_TilesReady = QRegion();
    CView::paintEvent(event);
}

void CInvOverView::DrawTileTexts(CDC& dc, const Tile& tile, int x0, int y0, int x1, int y1)
{
    QPainter& painter = dc.Painter();
    // A long value stays inside its own tile instead of running over the next.
    painter.save();
    painter.setClipRect(QRect(x0 + 1, y0, x1 - x0 - 4, y1 - y0 - 2));
    dc.SetBkMode(OPAQUE);
    if (!tile.title.empty()) {
        dc.SetFont(m_TitleFont);
        dc.SetTextColor(tile.selected ? tile.color : RGB(0, 0, 0));
        dc.SetBkColor(tile.selected ? RGB(0, 0, 0) : tile.color);
        dc.TextOut(x0 + 10, y0 + 5, tile::FitTitle(m_TitleFont, QString::fromStdString(tile.title), x0 + 10, x1 - 5));
    }
    if (tile.answered) {
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkColor(tile.color);
        for (int n = 0; n < tile.channelCount; ++n)
            DrawChannelLine(dc, tile, n, x0 + 10, y0 + 32 + tile::kLineStep * n, x1 - 5);
    }
    painter.restore();
}

void CInvOverView::DrawChannelLine(CDC& dc, const Tile& tile, int n, int x, int y, int right)
{
    dc.SetFont(width() > tile::kWideClient ? m_ChannelFont : m_ChannelFontSmall);
    const bool error = tile.channels[n] == kErrorChannel;
    tile::DrawLine(dc, x, y, QString::fromStdString(tile.labels[n]), x + kValueOffset, right,
                   QString::fromStdString(tile.values[n]), error ? &m_ErrorFont : nullptr, error ? 2 : 0,
                   n + 1 == tile.channelCount ? tile::kLineStep : 0);
}

void CInvOverView::FollowSelection()
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return;
    {
        auto lock = doc->Lock();
        // Nothing to follow while the record followed last keeps its mark;
        // this runs five times a second, the walk over every record only on a change.
        if (m_nFollowedIndex >= 0 && m_nFollowedIndex < m_nDeviceCount && m_pSelected == m_DeviceList[m_nFollowedIndex]
            && m_pSelected->selected)
            return;
        BuildDeviceList();
        int marked = -1;
        for (int i = 0; i < m_nDeviceCount && marked < 0; ++i)
            if (m_DeviceList[i]->selected)
                marked = i;
        if (marked < 0 || marked == m_nFollowedIndex)
            return;
        const int first = m_nTopRow * kColumns;
        if (marked < first || marked >= first + kTilesPerPage)
            m_nTopRow = marked / kColumns;
        m_pSelected = m_DeviceList[marked];
        m_nFollowedIndex = marked;
    }
    UpdateTilesArea();
}

void CInvOverView::UpdateTilesArea()
{
    // The scroll bar paints itself when its range or position changes; a
    // paint of the whole view would draw it again every time.
    update(0, 0, std::max(width() - kScrollBarWidth, 1), height());
}

void CInvOverView::OnVScroll(int code, int pos)
{
    const int max = m_pScrollBar ? m_pScrollBar->maximum() : 0;
    int top = m_nTopRow;
    switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= kRows; break;
    case SB_PAGEDOWN: top += kRows; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = pos; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = max; break;
    default: return;
    }
    m_nTopRow = std::clamp(top, 0, std::max(max, 0));
    if (m_pScrollBar) {
        const QSignalBlocker block(m_pScrollBar);
        m_pScrollBar->setSliderPosition(m_nTopRow);
    }
    update();
}

void CInvOverView::OnSize(int cx, int cy)
{
    if (m_bInitialised && m_pScrollBar)
        m_pScrollBar->setGeometry(cx - kScrollBarWidth, 0, kScrollBarWidth, cy);
}

void CInvOverView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}

int CInvOverView::TileIndexAt(QPoint point) const
{
    // No tile before the first paint, in the scroll bar strip or below the last row.
    if (m_nTileWidth <= 0 || m_nTileHeight <= 0 || point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / m_nTileWidth, row = point.y() / m_nTileHeight;
    if (column >= kColumns || row >= kRows)
        return -1;
    const int index = (m_nTopRow + row) * kColumns + column;
    return index < m_nDeviceCount ? index : -1;
}

void CInvOverView::OnLButtonDown(QPoint point)
{
    CCorvantaDoc* doc = GetDocument();
    const int index = TileIndexAt(point);
    if (!doc || index < 0)
        return;
    {
        auto lock = doc->Lock();
        InvRecord* found = doc->FindDevice(std::string(FieldText(m_DeviceList[index]->serial)).c_str());
        // Exactly one record carries the mark: the tree's pick loses it too.
        for (InvRecord* previous : {m_pSelected, doc->currentInverter})
            if (previous && previous != found)
                previous->selected = 0;
        doc->currentInverter = found;
        m_pSelected = found;
        if (found)
            found->selected = 1;
        m_nClickedIndex = index;
    }
    update();
}

void CInvOverView::OnLButtonDblClk(QPoint point)
{
    CCorvantaDoc* doc = GetDocument();
    const int index = TileIndexAt(point);
    if (!doc || index < 0)
        return;
    // The dialog runs its own loop; the lock is not held across it.
    OpenFullView(*m_DeviceList[index]);
}

void CInvOverView::OpenFullView(InvRecord& inv)
{
    if (CCorvantaDoc* doc = GetDocument())
        CInvFullView::Open(*doc, &inv, this);
}

void CInvOverView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(event->position().toPoint());
    CView::mousePressEvent(event);
}

void CInvOverView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint());
    else
        CView::mouseDoubleClickEvent(event);
}

void CInvOverView::OnSetParameters()
{
    if (CCorvantaDoc* doc = GetDocument())
        CInvCommands::SetParameters(*doc, this, [this](uintptr_t w, intptr_t l) { return OnParamWrite(w, l); });
}

void CInvOverView::OnSetPowerFactor()
{
    if (CCorvantaDoc* doc = GetDocument())
        CInvCommands::SetPowerFactor(*doc, this);
}

void CInvOverView::OnSetPowerLimit()
{
    if (CCorvantaDoc* doc = GetDocument())
        CInvCommands::SetPowerLimit(*doc, this);
}

void CInvOverView::OnResetETotal()
{
    if (CCorvantaDoc* doc = GetDocument())
        CInvCommands::ResetTotals(*doc, this);
}

void CInvOverView::OnRButtonDown(QPoint point)
{
    CDeviceCommands::ShowPopup(this, GetDocument(), point);
}

void CInvOverView::OnUpdateNeedsInverter(CCmdUI* ui)
{
    CDeviceCommands::UpdateNeedsInverter(this, GetDocument(), ui);
}

void CInvOverView::OnUpdateStartRecord(CCmdUI* ui)
{
    CDeviceCommands::UpdateRecord(GetDocument(), ui, true);
}

void CInvOverView::OnUpdateStopRecord(CCmdUI* ui)
{
    CDeviceCommands::UpdateRecord(GetDocument(), ui, false);
}

void CInvOverView::OnUpdateDisconnect(CCmdUI* ui)
{
    CDeviceCommands::UpdateCurrentOnline(GetDocument(), ui);
}

void CInvOverView::OnSelectChannels()
{
    CCorvantaDoc* doc = GetDocument();
    if (doc && CDeviceCommands::RequireCurrentInverter(*doc))
        CDeviceCommands::SelectChannels(*doc, this);
}

void CInvOverView::OnStartRecord()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::SetRecording(*doc, true);
}

void CInvOverView::OnStopRecord()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::SetRecording(*doc, false);
}

void CInvOverView::OnRecordSetting()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::RecordSetting(*doc, this);
}

void CInvOverView::OnDisconnect()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::Disconnect(*doc, CDeviceCommands::Caller::Overview);
}

void CInvOverView::OnReconnect()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::Reconnect(*doc, CDeviceCommands::Caller::Overview);
}

void CInvOverView::OnReregister()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::Reregister(*doc, CDeviceCommands::Caller::Overview);
}

void CInvOverView::OnHistoryGraph()
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return;
    if (m_pSelected) {
        CDeviceCommands::OpenHistoryGraph(*doc, CPlantDocument::MainWindowOf(this));
        return;
    }
    const int language = EffectiveLanguage(*doc);
    MessageBox(QString::fromStdString(GetLangStr_SelectInverterFirst(language)), QStringLiteral("TARX"), MB_OK);
}

void CInvOverView::RequestRename(uint32_t request)
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc || !CDeviceCommands::RequireCurrentInverter(*doc))
        return;
    auto lock = doc->Lock();
    if (m_pSelected)
        platform::StoreShared(m_pSelected->renameRequest, request);
}

void CInvOverView::OnAliasName()
{
    RequestRename(1);
}

void CInvOverView::OnSerialNo()
{
    RequestRename(2);
}

long CInvOverView::OnParamWrite(uintptr_t wParam, intptr_t lParam)
{
    CCorvantaDoc* doc = GetDocument();
    return doc ? CInvCommands::QueueParamWrite(*doc, wParam, lParam) : 0;
}

const CommandMap* CInvOverView::GetCommandMap() const
{
    static const CommandMap map(CView::GetCommandMap(), {
        ON_COMMAND(ID_RMENU_SET_PARAMETERS, &CInvOverView::OnSetParameters),
        ON_COMMAND(ID_SET_PARAMETERS, &CInvOverView::OnSetParameters),
        ON_COMMAND(ID_RMENU_POWERFACTOR, &CInvOverView::OnSetPowerFactor),
        ON_COMMAND(ID_RMENU_POWERLIMIT, &CInvOverView::OnSetPowerLimit),
        ON_COMMAND(ID_RMENU_RESET_ETOTAL, &CInvOverView::OnResetETotal),
        ON_COMMAND(ID_RMENU_SELECT_CHANNELS, &CInvOverView::OnSelectChannels),
        ON_COMMAND(ID_RMENU_START_RECORD, &CInvOverView::OnStartRecord),
        ON_COMMAND(ID_RMENU_STOP_RECORD, &CInvOverView::OnStopRecord),
        ON_COMMAND(ID_RECORD_SETTING, &CInvOverView::OnRecordSetting),
        ON_COMMAND(ID_RMENU_RECORD_TIME, &CInvOverView::OnRecordSetting),
        ON_COMMAND(ID_RMENU_DISCONNECT, &CInvOverView::OnDisconnect),
        ON_COMMAND(ID_RMENU_RECONNECT, &CInvOverView::OnReconnect),
        ON_COMMAND(ID_RMENU_REREGISTER, &CInvOverView::OnReregister),
        ON_COMMAND(ID_RMENU_HISTORY_GRAPH, &CInvOverView::OnHistoryGraph),
        ON_COMMAND(ID_RMENU_ALIAS, &CInvOverView::OnAliasName),
        ON_COMMAND(ID_RENAME_ALIAS, &CInvOverView::OnAliasName),
        ON_COMMAND(ID_RMENU_SERIAL, &CInvOverView::OnSerialNo),
        ON_COMMAND(ID_RENAME_SERIAL, &CInvOverView::OnSerialNo),
        ON_UPDATE_COMMAND_UI(ID_RMENU_SELECT_CHANNELS, &CInvOverView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_SET_PARAMETERS, &CInvOverView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_HISTORY_GRAPH, &CInvOverView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_RECORD_TIME, &CInvOverView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_RESET_ETOTAL, &CInvOverView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_POWERFACTOR, &CInvOverView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_POWERLIMIT, &CInvOverView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_START_RECORD, &CInvOverView::OnUpdateStartRecord),
        ON_UPDATE_COMMAND_UI(ID_RMENU_STOP_RECORD, &CInvOverView::OnUpdateStopRecord),
        ON_UPDATE_COMMAND_UI(ID_RMENU_DISCONNECT, &CInvOverView::OnUpdateDisconnect),
        ON_UPDATE_COMMAND_UI(ID_DISCONNECT_DEVICE, &CInvOverView::OnUpdateDisconnect),
    });
    return &map;
}
