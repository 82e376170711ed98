#include "graphs/InvGrpGraphView.h"

#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "plant/store/HistReader.h"
#include "graphs/HistSet.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "platform/Text.h"
#include "uikit/FrameWnd.h"
#include "uikit/PrintJob.h"

using platform::FieldText;
using platform::Format;

namespace {

constexpr COLORREF kMemberColours[12] = {0x0000F0, 0x00F000, 0xF00000, 0xFF0000, 0xF0F000, 0xF000F0,
                                         0x000078, 0x007800, 0x780000, 0x007878, 0x787800, 0x780078};

// Codes a single-phase record carries.
bool IsSinglePhaseCode(int code)
{
    return (code >= 0 && code <= 6) || code == 8 || code == 11 || code == 13 || (code >= 49 && code <= 51) ||
           (code >= 64 && code <= 67) || code == 69 || code == 74;
}

bool IsPhaseCode(int code)
{
    return code == 129 || code == 193 || code == 130 || code == 194;
}

} // namespace

CInvGrpGraphView::CInvGrpGraphView()
{
    const CTime now = CTime::GetCurrentTime();
    m_PeriodStart = CHistoryIndex::Midnight(now);
    m_Settings.start = CTime(m_PeriodStart.GetYear(), m_PeriodStart.GetMonth(), m_PeriodStart.GetDay() - 7, 0, 0, 0);
    m_Settings.end = now;
}

CInvGrpGraphView::~CInvGrpGraphView() = default;

int CInvGrpGraphView::IndexOfItem(int code)
{
    for (int i = 0; i < int(std::size(kItemList)); ++i)
        if (kItemList[i] == code)
            return i;
    return 0;
}

COLORREF CInvGrpGraphView::MemberColour(int i)
{
    return kMemberColours[std::clamp(i, 0, 11)];
}

int32_t CInvGrpGraphView::GetItemValue(const HistRecord& record, int code)
{
    return IsSinglePhaseCode(code) ? CHistGraphView::GetItemValue(record, code) : 0;
}

std::string CInvGrpGraphView::MemberText(const Member& m)
{
    if (!m.found)
        return m.serialText;
    if (!m.alias.empty())
        return m.alias;
    if (m.serial.size() < 12)
        return m.serial;
    // Characters 4 to 12 and 14 to 16: the first three and the thirteenth dropped.
    std::string text = m.serial.substr(3, 9);
    if (m.serial.size() > 13)
        text += m.serial.substr(13, 3);
    return text;
}

std::string CInvGrpGraphView::GetItemLabel(int code) const
{
    return GetGroupGraphLabel(code, Language());
}

bool CInvGrpGraphView::IsInPeriod(CTime entryStart) const
{
    const CTime p = m_PeriodStart;
    switch (m_Settings.scale) {
    case kPeriodDaily: {
        const CTime next(p.GetYear(), p.GetMonth(), p.GetDay() + 1, 0, 0, 0);
        return p <= entryStart && entryStart < next;
    }
    case kPeriodWeekly: {
        // Sunday to Sunday at the period start's time of day, both ends in.
        const CTime from(p.GetYear(), p.GetMonth(), p.GetDay() - p.GetDayOfWeek() + 1, p.GetHour(), p.GetMinute(),
                         p.GetSecond());
        const CTime to(from.GetYear(), from.GetMonth(), from.GetDay() + 7, from.GetHour(), from.GetMinute(),
                       from.GetSecond());
        return from <= entryStart && entryStart <= to;
    }
    case kPeriodMonthly:
        return entryStart.GetYear() == p.GetYear() && entryStart.GetMonth() == p.GetMonth();
    case kPeriodYearly: return entryStart.GetYear() == p.GetYear();
    default: return false;
    }
}

bool CInvGrpGraphView::FindMemberEntry(const Member& member, int32_t* first, int32_t* count)
{
    std::vector<HistIndexEntry> entries;
    const auto dataPath = CHistoryFile::DataPath(Root(), m_Settings.scale, member.serialBytes);
    if (!CHistReader::ReadEntries(Root(), CRecordFile::IndexPath(dataPath), &entries))
        return false;
    for (const HistIndexEntry& e : entries) {
        if (IsInPeriod(CTime(e.start))) {
            *first = e.first;
            *count = e.count;
            return true;
        }
    }
    return false;
}

bool CInvGrpGraphView::LoadMemberData(const Member& member)
{
    int32_t first = 0, count = m_nRecordCount;
    if (!member.found || !FindMemberEntry(member, &first, &count))
        return false;
    const int loaded = CHistReader::LoadRecords(Root(), CHistoryFile::DataPath(Root(), m_Settings.scale, member.serialBytes),
                                                first, count, &m_Records);
    m_nRecordCount = std::max(loaded, 0);
    return loaded >= 0;
}

void CInvGrpGraphView::SetMembers(const std::string& name, std::vector<std::string> members)
{
    m_bOwnMembers = true;
    m_szGroupName = name;
    m_MemberTexts = std::move(members);
    if (m_MemberTexts.size() > 12)
        m_MemberTexts.resize(12);
}

std::vector<CInvGrpGraphView::Member> CInvGrpGraphView::TakeMembers() const
{
    std::vector<Member> members;
    CCorvantaDoc* doc = GetPlant();
    if (!doc)
        return members;
    auto lock = doc->Lock();
    std::vector<std::string> texts = m_MemberTexts;
    if (!m_bOwnMembers && doc->currentGroup) {
        const InvGroup& g = *doc->currentGroup;
        for (int i = 0; i < std::clamp(g.memberCount, 0, 12); ++i)
            texts.emplace_back(FieldText(g.members[i]));
    }
    for (const std::string& text : texts) {
        Member m;
        m.serialText = text;
        if (const InvRecord* inv = doc->FindDevice(text.c_str())) {
            m.found = true;
            m.serial = std::string(platform::CutUtf8(FieldText(inv->serial), 16));
            m.serialBytes = DeviceSerialOf(*inv);
            m.alias = std::string(FieldText(inv->alias));
            m.threePhase = inv->threePhase == 1;
        }
        members.push_back(std::move(m));
    }
    return members;
}

bool CInvGrpGraphView::GetMemberRange(const Member& member, int64_t* max, int64_t* min)
{
    if (!LoadMemberData(member)) {
        *max = *min = 0;
        return false;
    }
    *max = -999999;
    *min = 9999999;
    const int code = m_Settings.firstItem;
    for (int k = 0; k < m_nRecordCount; ++k) {
        const HistRecord& r = m_Records[size_t(k)];
        const int64_t v = member.threePhase ? GetItemValue3P(r, code) : GetItemValue(r, code);
        *max = std::max(*max, v);
        *min = std::min(*min, v);
        if (m_Settings.scale == kPeriodDaily) {
            m_Earliest = std::min(m_Earliest, r.time);
            m_Latest = std::max(m_Latest, r.time);
        }
    }
    return true;
}

void CInvGrpGraphView::DrawGrid()
{
    WithDC([&](CDC& dc) { DrawGridOn(dc, kBackground); });
}

void CInvGrpGraphView::DrawYAxis(CDC& dc, int code, int64_t max, int64_t min)
{
    dc.SetFont(SmallFont());
    TextAt(dc, m_nLeft + Fx(30), m_nTop - Fy(32), Format("%s     ", GetItemLabel(code).c_str()), kFirstColour);
    DrawAxisValues(dc, Fx(20), Fy(8), code, max, min);
    dc.SetTextColor(0x000000);
}

void CInvGrpGraphView::Refresh()
{
    if (!m_bPrinting)
        DrawGrid();
    WithDC([&](CDC& dc) {
        const std::vector<Member> members = TakeMembers();
        const int code = m_Settings.firstItem;
        m_Earliest = CTime(INT64_MAX);
        m_Latest = CTime(INT64_MIN);
        int64_t groupMax = -99999, groupMin = 999999;
        std::vector<bool> drawn(members.size(), false);
        dc.SetFont(m_bPrinting ? PrintFont(88 * m_yScale) : SmallFont());
        for (size_t i = 0; i < members.size(); ++i) {
            const Member& m = members[i];
            QCheckBox* box = m_pCheck[i];
            if (box && !m_bPrinting) {
                box->setGeometry(m_nRight + 40, m_nTop + 32 * int(i) + 10, 120, 16);
                box->setText(QString::fromStdString(MemberText(m)));
                box->setEnabled(m.found);
                box->show();
            }
            if (!m.found || (box && !box->isChecked()))
                continue;
            int64_t max = 0, min = 0;
            const bool loaded = GetMemberRange(m, &max, &min);
            const bool na = (loaded && max == -999999) || (!m.threePhase && IsPhaseCode(code));
            const std::string text =
                na ? "Max.: NA    "
                   : Format("Max.:%s    ", CCorvantaDoc::FormatValue(code, int32_t(std::clamp<int64_t>(max, INT32_MIN, INT32_MAX))).c_str());
            TextAt(dc, m_nRight + Fx(40), m_nTop + Fy(32) * int(i) + Fy(26), text, kFirstColour);
            if (loaded && max != -999999) {
                groupMax = std::max(groupMax, max);
                groupMin = std::min(groupMin, min);
            } else {
                groupMax = std::max<int64_t>(groupMax, 0);
                groupMin = std::min<int64_t>(groupMin, 0);
            }
            drawn[i] = loaded;
        }
        for (size_t i = members.size(); i < 12; ++i) {
            if (m_pCheck[i]) {
                m_pCheck[i]->hide();
                m_pCheck[i]->setChecked(false);
            }
        }
        if (groupMin > groupMax)
            groupMin = groupMax = 0;
        CCorvantaDoc::RoundAxisRange(code, groupMax, groupMin);
        m_nGroupMax = groupMax;
        m_nGroupMin = groupMin;
        DrawYAxis(dc, code, groupMax, groupMin);
        if (m_Earliest > m_Latest)
            m_Earliest = m_Latest = m_PeriodStart;
        m_FirstTime = m_Earliest;
        m_nDaySpan = std::max<int64_t>(0, m_Latest - m_Earliest);
        DrawXAxis(dc, m_Earliest, m_Latest, m_PeriodStart, m_PeriodStart);
        for (size_t i = 0; i < members.size(); ++i) {
            if (!drawn[i])
                continue;
            const int y = m_nTop + Fy(32) * int(i) + Fy(20);
            dc.SetPen(MemberColour(int(i)), std::max(1, Fy(4)));
            dc.MoveTo(m_nRight + Fx(12), y);
            dc.LineTo(m_nRight + Fx(32), y);
            if (m_bPrinting) {
                // The member texts' font; the titles of the member before changed it.
                dc.SetFont(PrintFont(88 * m_yScale));
                TextAt(dc, m_nRight + Fx(38), m_nTop + Fy(32) * (int(i) - 1) + Fy(42), MemberText(members[i]),
                       kSecondColour);
            }
            DrawMember(dc, members[i], int(i), groupMax, groupMin);
        }
    });
}

void CInvGrpGraphView::DrawMember(CDC& dc, const Member& member, int i, int64_t groupMax, int64_t groupMin)
{
    if (!LoadMemberData(member) || m_nRecordCount < 2)
        return;
    if (m_bPrinting) {
        const int language = Language();
        dc.SetFont(PrintFont(240 * m_yScale));
        const std::string title = Format("%s %s %s", GetLangStr_InverterGroup(language).c_str(),
                                         GetPeriodText(m_Settings.scale, language).c_str(),
                                         GetLangStr_Graph(language).c_str());
        const int width = dc.GetTextExtent(QString::fromStdString(title)).width();
        TextAt(dc, PrintedTextX(int(1050 * m_xScale), width, m_xScale), int(180 * m_yScale), title, kSecondColour);
        const CFrameWnd* frame = GetParentFrame();
        const std::string caption = frame ? frame->GetWindowText().toStdString() : std::string();
        const size_t at = caption.find("-- ");
        if (at != std::string::npos) {
            dc.SetFont(PrintFont(128 * m_yScale));
            TextAt(dc, int(1000 * m_xScale), int(420 * m_yScale), Format("(%s)", caption.substr(at + 3).c_str()),
                   kSecondColour);
        }
    }
    // Each member's week runs by its own days.
    if (m_Settings.scale == kPeriodWeekly) {
        std::vector<CTime> times;
        for (int k = 0; k < m_nRecordCount; ++k)
            times.push_back(m_Records[size_t(k)].time);
        BuildWeekDayTable(times);
    }
    dc.SetPen(MemberColour(i), m_bPrinting ? int(8 * m_yScale) : 2);
    const int code = m_Settings.firstItem;
    const int64_t max = int64_t(groupMax * m_yScale), min = int64_t(groupMin * m_yScale);
    const int64_t range = max - min + 1, h = m_nBottom - m_nTop + 1, w = m_nRight - m_nLeft + 1;
    const int tolerance = m_bPrinting ? int(2 * m_xScale) : 0;
    auto valueOf = [&](const HistRecord& r) {
        return int64_t((member.threePhase ? GetItemValue3P(r, code) : GetItemValue(r, code)) * m_yScale);
    };
    auto yOf = [&](int64_t v) {
        return int(std::clamp<int64_t>(m_nBottom - (v - min) * h / range, m_nTop + 3, m_nBottom - 3));
    };
    const HistRecord& r0 = m_Records.front();
    int prevX = std::clamp(m_nLeft + TimeToX(int(w), r0.time), m_nLeft + 4, m_nRight - 2);
    CTime prevT = r0.time;
    int64_t sum = valueOf(r0), counter = 1;
    dc.MoveTo(prevX, yOf(sum));
    for (int k = 1; k < m_nRecordCount; ++k) {
        const HistRecord& r = m_Records[size_t(k)];
        const int64_t v = valueOf(r);
        const int x = std::clamp(m_nLeft + TimeToX(int(w), r.time), m_nLeft + 2, m_nRight - 2);
        if (std::abs(x - prevX) <= tolerance) {
            sum += v;
            ++counter;
            continue;
        }
        const int64_t shown = sum != 0 && k != 1 && counter != 0 ? sum / counter : v;
        const bool gap = (m_Settings.scale == kPeriodDaily || m_Settings.scale == kPeriodWeekly) &&
                         r.time - prevT > 7200;
        if (gap)
            dc.MoveTo(x, yOf(shown));
        else
            dc.LineTo(x, yOf(shown));
        prevX = x;
        prevT = r.time;
        sum = 0;
        counter = 0;
    }
}

CTime CInvGrpGraphView::StepPeriod(CTime t, int n) const
{
    const int y = t.GetYear(), m = t.GetMonth(), d = t.GetDay();
    switch (m_Settings.scale) {
    case kPeriodWeekly: return CTime(y, m, d + 7 * n, 0, 0, 0);
    case kPeriodMonthly: return CTime(y, m + n, 1, 0, 0, 0);
    case kPeriodYearly: return CTime(y + n, 1, 1, 0, 0, 0);
    default: return CTime(y, m, d + n, 0, 0, 0);
    }
}

void CInvGrpGraphView::OnPrev()
{
    m_nRecordCount = 0;
    const CTime t = StepPeriod(m_PeriodStart, -1);
    if (t >= CHistoryIndex::Midnight(m_Settings.start))
        m_PeriodStart = t;
    Refresh();
    setFocus();
}

void CInvGrpGraphView::OnNext()
{
    const CTime t = StepPeriod(m_PeriodStart, 1);
    if (t <= m_Settings.end)
        m_PeriodStart = t;
    m_nRecordCount = 0;
    Refresh();
    setFocus();
}

void CInvGrpGraphView::OnCheck(int i)
{
    if (i < 0 || i >= 12 || !m_pCheck[i])
        return;
    m_pCheck[i]->setChecked(!m_pCheck[i]->isChecked());
    Invalidate();
}

void CInvGrpGraphView::OnKeyDown(int key, const KeyState& held)
{
    const int lastIndex = int(std::size(kItemList)) - 1;
    const bool up = key == 38, down = key == 40;
    if (key == 37 && held.ctrl) {
        OnPrev();
    } else if (key == 39 && held.ctrl) {
        OnNext();
    } else if ((up || down) && (held.leftCtrl || held.rightCtrl)) {
        int32_t& item = held.leftCtrl ? m_Settings.firstItem : m_Settings.secondItem;
        item = kItemList[std::clamp(IndexOfItem(item) + (up ? -1 : 1), 0, lastIndex)];
        Invalidate();
    } else if ((up || down) && held.shift && !held.ctrl) {
        m_Settings.scale = std::clamp(m_Settings.scale + (up ? -1 : 1), 0, 3);
        m_nRecordCount = 0;
        Invalidate();
    }
}

void CInvGrpGraphView::DrawAll()
{
    SetGraphRect(70, 40, width() - 170, height() - 56);
    Refresh();
}

void CInvGrpGraphView::OnTimer(unsigned id)
{
    if (!m_bPrinting && id == kRefreshTimer)
        Refresh();
}

void CInvGrpGraphView::PrintPage(CDC& dc)
{
    PrintOnPage(dc, 480, 900, 3900, 4000, [this] {
        WithDC([this](CDC& page) { DrawGridOn(page, kBackground); });
        Refresh();
    });
}

void CInvGrpGraphView::PrintGraph()
{
    PrintJob::PrintWithDialog(this, [this](CDC& dc, int) {
        PrintPage(dc);
        return false;
    });
}

int CInvGrpGraphView::RunHistSet(CHistSet& dlg)
{
    return dlg.DoModal();
}

void CInvGrpGraphView::OnRButtonDown()
{
    CHistSet dlg(this, false);
    dlg.SetLanguage(Language());
    dlg.SetRootDir(Root());
    dlg.EnableSecondItem(false);
    dlg.SetSettings(&m_Settings);
    if (RunHistSet(dlg) != IDOK)
        return;
    m_nRecordCount = 0;
    m_PeriodStart = CHistoryIndex::Midnight(m_Settings.end);
    Invalidate();
}

void CInvGrpGraphView::mousePressEvent(QMouseEvent* event)
{
    CView::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        OnRButtonDown();
        return;
    }
    for (int i = 0; i < 12; ++i)
        if (m_pCheck[i] && m_pCheck[i]->isVisible() && m_pCheck[i]->isEnabled() &&
            m_pCheck[i]->geometry().contains(event->pos()))
            OnCheck(i);
}

void CInvGrpGraphView::PlaceButtons()
{
    if (!m_pPrev)
        return;
    const int mid = std::max(150, (width() - 150) / 2), bottom = height();
    m_pPrev->setGeometry(mid - 120, bottom - 30, 50, 24);
    m_pNext->setGeometry(mid + 130, bottom - 30, 60, 24);
    m_pPrint->setGeometry(40, bottom - 30, Language() == 0 ? 50 : 70, 24);
}

void CInvGrpGraphView::resizeEvent(QResizeEvent* event)
{
    CHistGraphView::resizeEvent(event);
    PlaceButtons();
}

void CInvGrpGraphView::UpdateCaption()
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetWindowText(
            QString::fromStdString(Format(GetLangStr_InvGroupGraph(Language()).c_str(), m_szGroupName.c_str())));
}

void CInvGrpGraphView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The group shown is the one current at opening, also in later captions.
    if (!m_bOwnMembers)
        if (CCorvantaDoc* doc = GetPlant()) {
            auto lock = doc->Lock();
            if (doc->currentGroup)
                m_szGroupName = std::string(FieldText(doc->currentGroup->name));
        }
    UpdateCaption();
    for (int i = 0; i < 12; ++i) {
        auto* box = new QCheckBox(QStringLiteral("AAAAAAA"), this);
        box->setChecked(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->hide();
        // The view toggles the box itself.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pCheck[i] = box;
    }
    AddButtons([this] { OnPrev(); }, [this] { OnNext(); }, [this] { PrintGraph(); });
    SetTimer(kRefreshTimer, kRefreshPeriod);
    Invalidate();
}
