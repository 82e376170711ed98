#include "graphs/HistGraphView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "plant/DocLanguage.h"
#include "views/PlantDocument.h"
#include "uikit/PrintJob.h"

using platform::Format;

namespace {

// X11 key symbols of the two Ctrl keys.
constexpr quint32 kLeftCtrlSym = 0xffe3;
constexpr quint32 kRightCtrlSym = 0xffe4;

int ToPixel(int64_t v)
{
    return int(std::clamp<int64_t>(v, -1000000, 1000000));
}

} // namespace

CHistGraphView::CHistGraphView()
    : m_Settings(DefaultGraphSettings(CTime::GetCurrentTime())),
      m_SmallFont(MakeFont(QStringLiteral("Arial"), 13, 700)),
      m_LargeFont(MakeFont(QStringLiteral("Arial"), 16, 700))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_Records.reserve(10240);
}

CHistGraphView::~CHistGraphView() = default;

CCorvantaDoc* CHistGraphView::GetPlant() const
{
    return CPlantDocument::PlantOf(this);
}

int CHistGraphView::Language() const
{
    const CCorvantaDoc* doc = GetPlant();
    return doc ? EffectiveLanguage(*doc) : 0;
}

std::filesystem::path CHistGraphView::Root() const
{
    const CCorvantaDoc* doc = GetPlant();
    return doc ? doc->RootDir() : std::filesystem::current_path();
}

void CHistGraphView::SetGraphRect(int left, int top, int right, int bottom)
{
    m_nLeft = left;
    m_nTop = top;
    m_nRight = right;
    m_nBottom = bottom;
}

int32_t CHistGraphView::GetItemValue(const HistRecord& r, int code)
{
    switch (code) {
    case 0: return r.temperature;
    case 1: return r.Vpv1;
    case 2: return r.Vpv2;
    case 3: return r.Vpv3;
    case 4: return r.Ipv1;
    case 5: return r.Ipv2;
    case 6: return r.Ipv3;
    case 49: return int32_t(r.Ipv1) * r.Vpv1 / 100;
    case 50: return int32_t(r.Ipv2) * r.Vpv2 / 100;
    case 51: return int32_t(r.Ipv3) * r.Vpv3 / 100;
    case 8: return int32_t(r.ETotal);
    case 11: return r.Pac;
    case 13: return int32_t(r.EToday);
    case 64: return r.Vpv;
    case 65: return r.Iac;
    case 66: return r.Vac;
    case 67: return r.Fac;
    case 69: return int32_t(r.warningCode & 0xFFFF);
    case 74: return int32_t(r.hTotal);
    case 68: return r.PacL[0];
    case 132: return r.PacL[1];
    case 196: return r.PacL[2];
    case 72: return int32_t(r.ETotalL[0]);
    case 136: return int32_t(r.ETotalL[1]);
    case 200: return int32_t(r.ETotalL[2]);
    case 129: return r.IacL[1];
    case 130: return r.VacL[1];
    case 193: return r.IacL[2];
    case 194: return r.VacL[2];
    default: return 0;
    }
}

int CHistGraphView::WeekDay(CTime t)
{
    return t.GetDayOfWeek() - 1;
}

void CHistGraphView::BuildWeekDayTable(const std::vector<CTime>& times)
{
    for (WeekDayRun& run : m_WeekDays)
        run = {};
    for (size_t i = 0; i < times.size();) {
        const int day = WeekDay(times[i]);
        size_t j = i;
        while (j + 1 < times.size() && WeekDay(times[j + 1]) == day)
            ++j;
        int32_t minutes = int32_t((times[j] - times[i]) / 60);
        if (j + 1 < times.size())
            minutes = std::max(minutes, 1);
        m_WeekDays[day] = {times[i], minutes};
        i = j + 1;
    }
}

int CHistGraphView::TimeToX(int w, CTime t) const
{
    switch (m_Settings.scale) {
    case kPeriodDaily:
        return m_nDaySpan > 0 ? ToPixel((t - m_FirstTime) * w / m_nDaySpan) : 0;
    case kPeriodWeekly: {
        const int d = WeekDay(t);
        int64_t x = int64_t{d} * w / 7;
        const WeekDayRun& run = m_WeekDays[d];
        if (run.minutes > 0)
            x += ((t - run.start) / 60) * w / (int64_t{run.minutes} * 7);
        return ToPixel(x);
    }
    case kPeriodMonthly: {
        const std::tm tm = t.GetLocalTm();
        const CTime midnight = CachedStart(tm.tm_year, tm.tm_mon, tm.tm_mday);
        return ToPixel(int64_t(tm.tm_mday - 1) * w / 30 + (t - midnight) * w / 2592000);
    }
    case kPeriodYearly: {
        const std::tm tm = t.GetLocalTm();
        const CTime month = CachedStart(tm.tm_year, tm.tm_mon, 1);
        return ToPixel(int64_t(tm.tm_mon) * w / 12 + ((t - month) / 60) * w / 525600);
    }
    default: return 0;
    }
}

CTime CHistGraphView::CachedStart(int tmYear, int tmMon, int day) const
{
    // Consecutive records share their day or month; mktime once per change.
    const int64_t key = (int64_t{tmYear} * 12 + tmMon) * 32 + day;
    if (key != m_nStartKey) {
        m_nStartKey = key;
        m_StartOfKey = CTime(tmYear + 1900, tmMon + 1, day, 0, 0, 0);
    }
    return m_StartOfKey;
}

int CHistGraphView::Fx(double n) const
{
    return int(n * (m_bPrinting ? 5 * m_xScale : 1.0));
}

int CHistGraphView::Fy(double n) const
{
    return int(n * (m_bPrinting ? 5 * m_yScale : 1.0));
}

QFont CHistGraphView::PrintFont(double height) const
{
    return MakeFont(QStringLiteral("Arial"), int(height), 700);
}

QFont CHistGraphView::SmallFont() const
{
    return m_bPrinting ? PrintFont(96 * m_yScale) : m_SmallFont;
}

QFont CHistGraphView::LargeFont() const
{
    return m_bPrinting ? PrintFont(96 * m_yScale) : m_LargeFont;
}

void CHistGraphView::WithDC(const std::function<void(CDC&)>& f)
{
    if (m_bPrinting && m_pPrinterDC) {
        f(*m_pPrinterDC);
        return;
    }
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (m_Buffer.size() != size) {
        m_Buffer = QImage(size, QImage::Format_RGB32);
        m_Buffer.fill(QColor(0xD3, 0xD3, 0xD3));
    }
    {
        QPainter painter(&m_Buffer);
        CDC dc(painter);
        f(dc);
    }
    update();
}

int CHistGraphView::PrintedTextX(int x, int width, double xScale)
{
    // The margins of the printed lists' rules.
    constexpr int kLeftMargin = 30, kRightEdge = PrintJob::kPageWidth - 30;
    return std::max(int(kLeftMargin * xScale), std::min(x, int(kRightEdge * xScale) - width));
}

void CHistGraphView::TextAt(CDC& dc, int x, int y, const std::string& text, COLORREF colour)
{
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kBackground);
    dc.SetTextColor(colour);
    dc.TextOut(x, y, QString::fromStdString(text));
}

void CHistGraphView::EraseTexts(CDC& dc)
{
    if (m_bPrinting)
        return;
    // Everything outside the plot: axis values, labels, legends and "Max:".
    dc.FillSolidRect(0, 0, m_Buffer.width(), m_nTop, kBackground);
    dc.FillSolidRect(0, 0, m_nLeft, m_Buffer.height(), kBackground);
    dc.FillSolidRect(m_nRight + 2, 0, m_Buffer.width() - m_nRight - 2, m_Buffer.height(), kBackground);
    dc.FillSolidRect(0, m_nBottom, m_Buffer.width(), m_Buffer.height() - m_nBottom, kBackground);
}

void CHistGraphView::DrawGridOn(CDC& dc, COLORREF gridColour)
{
    EraseTexts(dc);
    dc.FillRect(m_nLeft, m_nTop, m_nRight + 2, m_nBottom, m_bPrinting ? kPlotPrinted : kPlot);
    if (m_bPrinting)
        dc.SetPen(0xA0A0A0, int(10 * m_xScale), Qt::DotLine);
    else
        dc.SetPen(gridColour, 3, Qt::DotLine);
    static const int kSteps[4] = {6, 7, 6, 12};
    const int d = m_Settings.scale >= 0 && m_Settings.scale <= 3 ? kSteps[m_Settings.scale] : 6;
    for (int i = 1; i < d; ++i) {
        const int x = m_nLeft + (m_nRight - m_nLeft) * i / d;
        dc.MoveTo(x, m_nTop + 2);
        dc.LineTo(x, m_nBottom - 2);
    }
    const int h = m_nBottom - m_nTop;
    for (int y : {m_nTop + h / 2, m_nTop + h / 4, m_nTop + 3 * h / 4}) {
        dc.MoveTo(m_nLeft + 2, y);
        dc.LineTo(m_nRight - 1, y);
    }
}

void CHistGraphView::DrawAxisValues(CDC& dc, int x, int maxDy, int code, int64_t max, int64_t min)
{
    const int64_t range = max - min;
    int fine = 0;
    if ((code == 13 || code == 72) && range > 4000)
        fine = 1;
    else if (((code >= 49 && code <= 51) || code == 68 || code == 74) && range > 400)
        fine = 1;
    else if (code == 69)
        fine = 1;
    const int h = m_nBottom - m_nTop;
    const struct {
        int64_t value;
        int y;
    } rows[5] = {
        {max, m_nTop - maxDy},
        {min + range * 3 / 4, m_nTop + h / 4 - Fy(8)},
        {min + range / 2, m_nTop + h / 2 - Fy(8)},
        {min + range / 4, m_nTop + 3 * h / 4 - Fy(8)},
        {min, m_nBottom - Fy(18)},
    };
    for (const auto& row : rows) {
        const auto value = int32_t(std::clamp<int64_t>(row.value, INT32_MIN, INT32_MAX));
        dc.TextOut(x, row.y, QString::fromStdString(CCorvantaDoc::FormatAxisValue(code, value, fine)));
    }
}

void CHistGraphView::DrawXAxis(CDC& dc, CTime first, CTime last, CTime weekFrom, CTime caption)
{
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kBackground);
    dc.SetTextColor(kSecondColour);
    dc.SetFont(SmallFont());
    const int w = m_nRight - m_nLeft, y = m_nBottom + Fy(3);
    auto put = [&](int x, const std::string& text) { dc.TextOut(x, y, QString::fromStdString(text)); };
    auto putCaption = [&](int dx, const std::string& text) {
        dc.SetFont(LargeFont());
        dc.TextOut((m_nLeft + m_nRight) / 2 - Fx(dx), m_nBottom + Fy(24), QString::fromStdString(text));
    };
    switch (m_Settings.scale) {
    case kPeriodDaily: {
        const int64_t step = std::max<int64_t>(0, last - first) / 6;
        for (int i = 0; i <= 6; ++i) {
            const CTime t = first + i * step;
            put(m_nLeft + w * i / 6 - Fx(14), Format("%02d:%02d", t.GetHour(), t.GetMinute()));
        }
        const CTime end = first + 6 * step;
        putCaption(30, Format("[%02d/%02d/%02d]", end.GetYear() % 100, end.GetMonth(), end.GetDay()));
        break;
    }
    case kPeriodWeekly: {
        const CTime sunday = weekFrom - int64_t{WeekDay(weekFrom)} * 86400;
        for (int i = 0; i <= 7; ++i) {
            // By date, so that a daylight-saving change does not shift a label.
            const CTime t(sunday.GetYear(), sunday.GetMonth(), sunday.GetDay() + i, 12, 0, 0);
            put(m_nLeft + w * i / 7 - Fx(12), Format("%02d/%02d", t.GetMonth(), t.GetDay()));
        }
        break;
    }
    case kPeriodMonthly:
        for (int i = 0; i <= 6; ++i)
            put(m_nLeft + w * i / 6 - Fx(4), Format("%02d", 1 + 5 * i));
        putCaption(28, Format("[%4d/%02d]", caption.GetYear(), caption.GetMonth()));
        break;
    case kPeriodYearly:
        for (int i = 0; i < 12; ++i)
            put(m_nLeft + w * i / 12 - Fx(4), Format("%02d", i + 1));
        putCaption(20, Format("[%4d]", caption.GetYear()));
        break;
    default: break;
    }
}

void CHistGraphView::PrintOnPage(CDC& dc, int left, int top, int right, int bottom,
                                 const std::function<void()>& drawPage)
{
    const QRect screen = GraphRect();
    m_bPrinting = true;
    m_pPrinterDC = &dc;
    // The page is laid out in logical units of the whole page.
    m_xScale = (PrintJob::kPageWidth + 1) / double(PrintJob::kPageWidth);
    m_yScale = (PrintJob::kPageHeight + 1) / double(PrintJob::kPageHeight);
    SetGraphRect(int(left * m_xScale), int(top * m_yScale), int(right * m_xScale), int(bottom * m_yScale));
    drawPage();
    SetGraphRect(screen.left(), screen.top(), screen.right(), screen.bottom());
    m_bPrinting = false;
    m_pPrinterDC = nullptr;
    m_xScale = m_yScale = 1.0;
}

bool CHistGraphView::PrintWithDialog(int left, int top, int right, int bottom, const std::function<void()>& drawPage)
{
    return PrintJob::PrintWithDialog(this, [&](CDC& dc, int) {
        PrintOnPage(dc, left, top, right, bottom, drawPage);
        return false;
    });
}

void CHistGraphView::Invalidate()
{
    m_bDirty = true;
    update();
}

void CHistGraphView::OnDraw(CDC& dc)
{
    if (m_bDirty || m_Buffer.size() != size()) {
        m_bDirty = false;
        m_Buffer = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        m_Buffer.fill(QColor(0xD3, 0xD3, 0xD3));
        DrawAll();
    }
    dc.Painter().drawImage(0, 0, m_Buffer);
}

void CHistGraphView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    m_bDirty = true;
}

void CHistGraphView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control) {
        if (event->nativeVirtualKey() == kRightCtrlSym)
            m_bRightCtrl = true;
        else
            m_bLeftCtrl = true;
    }
    KeyState held;
    held.ctrl = event->modifiers() & Qt::ControlModifier;
    held.shift = event->modifiers() & Qt::ShiftModifier;
    held.leftCtrl = held.ctrl && (m_bLeftCtrl || !m_bRightCtrl);
    held.rightCtrl = held.ctrl && m_bRightCtrl;
    int key = 0;
    switch (event->key()) {
    case Qt::Key_Left: key = 37; break;
    case Qt::Key_Up: key = 38; break;
    case Qt::Key_Right: key = 39; break;
    case Qt::Key_Down: key = 40; break;
    default: break;
    }
    if (key)
        OnKeyDown(key, held);
    CView::keyPressEvent(event);
}

void CHistGraphView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control) {
        if (event->nativeVirtualKey() == kRightCtrlSym)
            m_bRightCtrl = false;
        else if (event->nativeVirtualKey() == kLeftCtrlSym)
            m_bLeftCtrl = false;
        else
            m_bLeftCtrl = m_bRightCtrl = false;
    }
    CView::keyReleaseEvent(event);
}

void CHistGraphView::AddButtons(const std::function<void()>& onPrev, const std::function<void()>& onNext,
                                const std::function<void()>& onPrint)
{
    auto add = [this](const std::function<void()>& onClick) {
        auto* button = new QPushButton(this);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, onClick);
        button->show();
        return button;
    };
    m_pPrev = add(onPrev);
    m_pNext = add(onNext);
    m_pPrint = add(onPrint);
    NameButtons();
    PlaceButtons();
}

void CHistGraphView::NameButtons()
{
    if (!m_pPrev)
        return;
    const int language = Language();
    m_pPrev->setText(QString::fromStdString(GetLangStr_Prev(language)));
    m_pNext->setText(QString::fromStdString(GetLangStr_Next(language)));
    m_pPrint->setText(QString::fromStdString(GetLangStr_Print(language)));
}

void CHistGraphView::OnUpdate(CView* sender, unsigned hint)
{
    if (hint != CPlantDocument::kLanguageHint) {
        CView::OnUpdate(sender, hint);
        return;
    }
    NameButtons();
    PlaceButtons();
    UpdateCaption();
    // Labels, period names and titles of the drawing.
    Invalidate();
}
