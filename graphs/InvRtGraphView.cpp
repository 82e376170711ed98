#include "graphs/InvRtGraphView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "dialogs/DataSet.h"
#include "graphs/GraphInvSet.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "plant/DocLanguage.h"
#include "views/PlantDocument.h"

using platform::FieldText;
using platform::Format;

namespace {

constexpr int kMargin = 70;      // left and right of the plotting area
constexpr int kTopMargin = 30;
constexpr int kTimeRow = 30;     // below each panel, for its time labels
constexpr COLORREF kCaptionBackground = CInvRtGraphView::kPanel;
constexpr int32_t kNoSensorValue = -9999;

// Channel index 0..29 to the code it plots.
constexpr int kChannelCodes[30] = {0, 65,  66,  67, 11,  69,  8,   13, 74, 12, 12, 1,  2,  3,  4,
                                   5, 6,   49,  50, 51,  65,  129, 193, 66, 130, 194, 32, 33, 34, 35};

int64_t LocalTime(int year)
{
    return CTime(year, 1, 1, 0, 0, 0).GetTime();
}

int RingIndex(int index)
{
    return std::clamp(index, 0, kSampleRing - 1);
}

int32_t SensorValue(const SensorSample& s, int code)
{
    switch (code & 0x3F) {
    case 32: return s.temperature1;
    case 33: return s.temperature2;
    case 34: return s.irradiance1;
    case 35: return s.irradiance2;
    default: return kNoSensorValue;
    }
}

int32_t InverterValue(const CInvRtGraphView::PanelSource& src, int index, int code)
{
    const InvSample& sample = src.samples[size_t(index)];
    if (src.threePhase && !src.samples3P.empty())
        return CCorvantaDoc::GetSampleValue3P(sample, src.samples3P[size_t(index)], code);
    return CCorvantaDoc::GetSampleValue(sample, code);
}

int SampleCount(const CInvRtGraphView::PanelSource& src)
{
    return std::clamp(src.sampleCount, 0, kSampleRing);
}

int SensorCount(const CInvRtGraphView::PanelSource& src)
{
    return src.hasDlu ? std::clamp(src.sensorCount, 0, kSampleRing) : 0;
}

// Keeps a 64-bit position within what the painter takes.
int ToPixel(int64_t v)
{
    return int(std::clamp<int64_t>(v, -1000000, 1000000));
}

} // namespace

CInvRtGraphView::CInvRtGraphView()
    : m_SmallFont(MakeFont(QStringLiteral("Arial"), 12, 700)), m_LargeFont(MakeFont(QStringLiteral("Arial"), 14, 700))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CInvRtGraphView::~CInvRtGraphView() = default;

CCorvantaDoc* CInvRtGraphView::GetDocument() const
{
    return CPlantDocument::PlantOf(this);
}

void CInvRtGraphView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    SetTimer(kRedrawTimer, kRedrawPeriod);
}

void CInvRtGraphView::OnTimer(unsigned id)
{
    (void)id;
    update();
}

int CInvRtGraphView::ChannelCode(int channel)
{
    return channel >= 0 && channel < 30 ? kChannelCodes[channel] : -1;
}

bool CInvRtGraphView::IsSensorCode(int code)
{
    const int low = code & 0x3F;
    return code >= 0 && low >= 32 && low <= 35;
}

CInvRtGraphView::Snapshot CInvRtGraphView::TakeSnapshot(CCorvantaDoc& doc)
{
    Snapshot snap;
    snap.language = EffectiveLanguage(doc);
    for (int n = 0; n < kGraphSlots; ++n) {
        const GraphInverter& slot = doc.graphInverters[n];
        const std::string serial(FieldText(slot.serial));
        if (serial.empty())
            continue;
        ++snap.usedSlots;
        PanelSource& src = snap.panels[n];
        src.used = true;
        src.channels[0] = slot.channel1;
        src.channels[1] = slot.channel2;
        const InvRecord* inv = doc.FindDevice(serial.c_str());
        if (!inv)
            continue;
        src.found = true;
        const std::string invSerial(platform::CutUtf8(FieldText(inv->serial), 16));
        const std::string_view alias = FieldText(inv->alias);
        src.caption = alias.empty() ? invSerial : Format("%s/%s", std::string(alias).c_str(), invSerial.c_str());
        src.sampleCount = inv->sampleCount;
        src.writeIndex = RingIndex(inv->writeIndex);
        src.threePhase = inv->threePhase == 1;
        src.samples.assign(std::begin(inv->samples), std::end(inv->samples));
        if (src.threePhase)
            src.samples3P.assign(std::begin(inv->samples3P), std::end(inv->samples3P));
        // A serial of 16 characters has no terminator in the record.
        if (const DluRecord* dlu = doc.FindDluOfDevice(invSerial.c_str())) {
            src.hasDlu = true;
            src.sensorCount = dlu->sensorCount;
            src.sensorHead = RingIndex(dlu->sensorWriteIndex);
            src.sensors.assign(std::begin(dlu->sensors), std::end(dlu->sensors));
        }
    }
    return snap;
}

void CInvRtGraphView::GetTimeWindow(const PanelSource& src, int64_t& first, int64_t& last)
{
    first = LocalTime(2100);
    last = LocalTime(2009);
    const int n = SampleCount(src);
    if (n > 0 && n < kSampleRing) {
        first = src.samples[0].time.GetTime();
        last = src.samples[size_t(n - 1)].time.GetTime();
    } else if (n == kSampleRing) {
        first = src.samples[size_t(src.writeIndex)].time.GetTime();
        last = src.samples[size_t((src.writeIndex + kSampleRing - 1) % kSampleRing)].time.GetTime();
    }
    const int m = SensorCount(src);
    if (m > 0) {
        const int oldest = m == kSampleRing ? src.sensorHead : 0;
        const int newest = m == kSampleRing ? (src.sensorHead + kSampleRing - 1) % kSampleRing : m - 1;
        first = std::min(first, src.sensors[size_t(oldest)].time.GetTime());
        last = std::max(last, src.sensors[size_t(newest)].time.GetTime());
    }
}

void CInvRtGraphView::GetMinMax(const PanelSource& src, int code, int64_t& max, int64_t& min)
{
    max = -999999;
    min = 9999999;
    if (IsSensorCode(code)) {
        if (!src.hasDlu) {
            max = min = 0;
            return;
        }
        for (int k = 0; k < SensorCount(src); ++k) {
            const int32_t v = SensorValue(src.sensors[size_t(k)], code);
            if (v != kNoSensorValue) {
                max = std::max<int64_t>(max, v);
                min = std::min<int64_t>(min, v);
            }
        }
        return;
    }
    for (int k = 0; k < SampleCount(src); ++k) {
        const int32_t v = InverterValue(src, k, code);
        max = std::max<int64_t>(max, v);
        min = std::min<int64_t>(min, v);
    }
}

CInvRtGraphView::Layout CInvRtGraphView::MakeLayout(const QSize& client, int slotCount)
{
    Layout l{};
    l.left = kMargin;
    l.top = kTopMargin;
    l.right = client.width() - kMargin;
    l.bottom = client.height();
    l.panelHeight = slotCount > 0 ? (l.bottom - l.top + 1) / slotCount : 0;
    l.width = l.right - l.left + 1;
    return l;
}

int CInvRtGraphView::TimeX(const Layout& l, int64_t t, int64_t first, int64_t span)
{
    if (span == 0)
        return l.left;
    return ToPixel(l.left + (t - first) * int64_t(l.width) / span);
}

int CInvRtGraphView::ValueY(const Layout& l, int p, int64_t v, int64_t min, int64_t range)
{
    const int64_t h = l.panelHeight - kTimeRow;
    return ToPixel(l.PanelTop(p) + h - (range != 0 ? (v - min) * h / range : 0));
}

int CInvRtGraphView::ItemLabelX(const Layout& l, int side, int textWidth)
{
    if (side == 0)
        return l.left - 50;
    // A long name (as the Chinese ones are) moves left rather than run off
    // the window's right edge.
    return std::max(l.left, std::min(l.right, l.right + kMargin - textWidth));
}

const QImage& CInvRtGraphView::Render(const QSize& size, const Snapshot& snap)
{
    // A buffer of the client's size, made again whenever that changes.
    if (m_Buffer.size() != size)
        m_Buffer = QImage(size, QImage::Format_RGB32);
    if (size.isEmpty())
        return m_Buffer;
    QPainter painter(&m_Buffer);
    CDC dc(painter);
    dc.FillSolidRect(0, 0, size.width(), size.height(), kBackground);
    const Layout l = MakeLayout(size, snap.usedSlots);
    DrawPanelGrid(dc, l, snap.usedSlots);
    const QFont& font = snap.usedSlots == 3 ? m_SmallFont : m_LargeFont;
    int p = 0;
    for (const PanelSource& src : snap.panels) {
        if (!src.used)
            continue;
        PlotInverter(dc, l, src, p++, font, snap.language);
    }
    return m_Buffer;
}

void CInvRtGraphView::DrawPanelGrid(CDC& dc, const Layout& l, int slotCount)
{
    for (int p = 0; p < slotCount; ++p) {
        const int y0 = l.PanelTop(p), y1 = l.PlotBottom(p), h = l.panelHeight - kTimeRow;
        dc.FillRect(l.left, y0, l.right + 2, y1, kPanel);
        dc.SetPen(RGB(0, 0, 0), 1);
        dc.MoveTo(l.left, y0 + h / 2);
        dc.LineTo(l.right, y0 + h / 2);
        dc.MoveTo(l.left + (l.right - l.left) / 2, y0);
        dc.LineTo(l.left + (l.right - l.left) / 2, y1);
        dc.SetPen(RGB(0, 0, 0), 3, Qt::DotLine);
        for (int y : {y0 + h / 4, y0 + 3 * h / 4}) {
            dc.MoveTo(l.left, y);
            dc.LineTo(l.right, y);
        }
        for (int x : {l.left + (l.right - l.left) / 4, l.left + 3 * (l.right - l.left) / 4}) {
            dc.MoveTo(x, y0);
            dc.LineTo(x, y1);
        }
    }
}

void CInvRtGraphView::PlotInverter(CDC& dc, const Layout& l, const PanelSource& src, int p, const QFont& font,
                                   int language)
{
    if (!src.found)
        return;
    dc.SetFont(font);
    DrawCaption(dc, l, p, src);
    if (SampleCount(src) < 2)
        return;
    int64_t first = 0, last = 0;
    GetTimeWindow(src, first, last);
    const int64_t span = last - first;
    for (int side = 0; side < 2; ++side) {
        const int code = ChannelCode(src.channels[side]);
        if (code == -1)
            continue;
        int64_t max = 0, min = 0;
        GetMinMax(src, code, max, min);
        CCorvantaDoc::RoundAxisRange(code, max, min);
        DrawValueAxis(dc, l, p, side, code, max, min, language);
        DrawTimeAxis(dc, l, p, src);
        dc.SetPen(side == 0 ? kFirstCurve : kSecondCurve, 2);
        if (!PlotCurve(dc, l, src, p, code, first, span, min, max - min + 1))
            return;
    }
}

bool CInvRtGraphView::PlotCurve(CDC& dc, const Layout& l, const PanelSource& src, int p, int code, int64_t first,
                                int64_t span, int64_t min, int64_t range)
{
    const int y0 = l.PanelTop(p), y1 = l.PlotBottom(p);
    auto limitY = [&](int y) { return std::clamp(std::clamp(y, y0, y1), l.top, l.bottom); };
    if (IsSensorCode(code)) {
        if (!src.hasDlu)
            return false;
        const int m = SensorCount(src);
        const int start = m == kSampleRing ? src.sensorHead : 0;
        bool started = false;
        for (int k = 0; k < m; ++k) {
            const SensorSample& s = src.sensors[size_t((start + k) % kSampleRing)];
            const int32_t v = SensorValue(s, code);
            if (v == kNoSensorValue)
                continue;
            const int x = TimeX(l, s.time.GetTime(), first, span), y = limitY(ValueY(l, p, v, min, range));
            if (started) {
                dc.LineTo(x, y);
            } else {
                dc.MoveTo(x, y);
                started = true;
            }
        }
        return true;
    }
    const int n = SampleCount(src);
    const int start = n == kSampleRing ? src.writeIndex : 0;
    // The oldest sample starts at the left edge, whatever its time.
    dc.MoveTo(l.left, limitY(ValueY(l, p, InverterValue(src, start, code), min, range)));
    for (int k = 1; k < n; ++k) {
        const int index = (start + k) % kSampleRing;
        const int x = std::clamp(TimeX(l, src.samples[size_t(index)].time.GetTime(), first, span), l.left, l.right);
        dc.LineTo(x, limitY(ValueY(l, p, InverterValue(src, index, code), min, range)));
    }
    return true;
}

void CInvRtGraphView::DrawValueAxis(CDC& dc, const Layout& l, int p, int side, int code, int64_t max, int64_t min,
                                    int language)
{
    const int y0 = l.PanelTop(p), h = l.panelHeight - kTimeRow;
    dc.SetBkColor(kBackground);
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(side == 0 ? kFirstCurve : kSecondCurve);
    const QString label = QString::fromStdString(GetDataItemLabel(code, language));
    dc.TextOut(ItemLabelX(l, side, dc.GetTextExtent(label).width()), y0 - 18, label);
    const int64_t range = max - min;
    const bool wideRange = ((code >= 49 && code <= 51) || code == 68 || code == 69 || code == 74) ? range > 400
                           : code == 72                                                          ? range > 4000
                                                                                                 : false;
    const struct {
        int64_t value;
        int y;
    } rows[5] = {
        {max, y0 - 2},
        {min + range * 3 / 4, y0 + h / 4 - 5},
        {min + range / 2, y0 + h / 2 - 5},
        {min + range / 4, y0 + 3 * h / 4 - 5},
        {min, y0 + l.panelHeight - 46},
    };
    const int x = side == 0 ? 32 : l.right + 12;
    for (const auto& row : rows) {
        const auto value = int32_t(std::clamp<int64_t>(row.value, INT32_MIN, INT32_MAX));
        dc.TextOut(x, row.y, QString::fromStdString(CCorvantaDoc::FormatAxisValue(code, value, wideRange ? 1 : 0)));
    }
}

void CInvRtGraphView::DrawTimeAxis(CDC& dc, const Layout& l, int p, const PanelSource& src)
{
    if (SampleCount(src) < 5)
        return;
    int64_t first = 0, last = 0;
    GetTimeWindow(src, first, last);
    const int64_t step = (last - first) / 4;
    dc.SetBkColor(kBackground);
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(kSecondCurve);
    for (int k = 0; k <= 4; ++k) {
        const CTime t(first + k * step);
        dc.TextOut(l.left + k * ((l.right - l.left) / 4) - 20, l.PlotBottom(p) + 2,
                   QString::fromStdString(Format("%02d:%02d:%02d", t.GetHour(), t.GetMinute(), t.GetSecond())));
    }
}

void CInvRtGraphView::DrawCaption(CDC& dc, const Layout& l, int p, const PanelSource& src)
{
    dc.SetBkColor(kCaptionBackground);
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(kSecondCurve);
    dc.TextOut(l.left + 5, l.PlotBottom(p) - 14, QString::fromStdString(src.caption));
}

void CInvRtGraphView::ClearBuffer()
{
    if (m_Buffer.size() != size())
        m_Buffer = QImage(size(), QImage::Format_RGB32);
    m_Buffer.fill(Qt::white);
}

void CInvRtGraphView::OnDraw(CDC& dc)
{
    Snapshot snap;
    if (CCorvantaDoc* doc = GetDocument()) {
        auto lock = doc->Lock();
        snap = TakeSnapshot(*doc);
    }
    dc.Painter().drawImage(0, 0, Render(size(), snap));
}

int CInvRtGraphView::RunGraphInvSet(CGraphInvSet& dlg)
{
    return dlg.DoModal();
}

void CInvRtGraphView::OnGraphSetting()
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return;
    CGraphInvSet dlg(this);
    {
        auto lock = doc->Lock();
        std::vector<std::string> serials;
        const int count = std::clamp(doc->inverterCount, 0, kMaxInverters);
        for (int k = 0; k < count; ++k)
            serials.emplace_back(FieldText(doc->inverters[k].serial));
        dlg.SetInverters(std::move(serials));
        dlg.SetLanguage(EffectiveLanguage(*doc));
    }
    // The slots belong to the window thread; no worker touches them.
    dlg.SetSlots(doc->graphInverters, doc->graphInverters);
    if (RunGraphInvSet(dlg) == IDOK)
        doc->SaveGraphInverters();
    ClearBuffer();
    update();
}

void CInvRtGraphView::OnRecordSetting()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDataSet::Run(*doc, this);
}

void CInvRtGraphView::mousePressEvent(QMouseEvent* event)
{
    CView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        OnGraphSetting();
}

const CommandMap* CInvRtGraphView::GetCommandMap() const
{
    static const CommandMap map(CView::GetCommandMap(), {
        ON_COMMAND(ID_GRAPH_SETTING, &CInvRtGraphView::OnGraphSetting),
        ON_COMMAND(ID_RECORD_SETTING, &CInvRtGraphView::OnRecordSetting),
    });
    return &map;
}
