#include "graphs/InvGraphView.h"

#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "dialogs/DataSet.h"
#include "plant/store/HistReader.h"
#include "graphs/HistSet.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/SensorFile.h"
#include "plant/store/HistoryIndex.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/FrameWnd.h"
#include "uikit/PrintJob.h"
#include "views/MainWindowRequests.h"
#include "views/PlantDocument.h"

using platform::FieldText;
using platform::Format;

namespace {

constexpr int kNoSensorValue = -9999;

// A backup name as the settings dialog gives it, with either separator.
std::filesystem::path BackupPath(const std::filesystem::path& root, std::string name, const char* ext)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return root / (name + ext);
}

} // namespace

CInvGraphView::CInvGraphView()
{
    m_Sensors.reserve(CHistReader::kMaxRecords);
}

CInvGraphView::~CInvGraphView() = default;

bool CInvGraphView::IsSensorItem(int code)
{
    const int low = code & 63;
    return low >= 32 && low <= 35;
}

int CInvGraphView::IndexOfItem(int code)
{
    for (int i = 0; i < int(std::size(kItemList)); ++i)
        if (kItemList[i] == code)
            return i;
    return 0;
}

std::filesystem::path CInvGraphView::IndexPath() const
{
    if (!m_szBackup.empty())
        return BackupPath(Root(), m_szBackup, ".idx");
    return CRecordFile::IndexPath(CHistoryFile::DataPath(Root(), m_Settings.scale, m_serialBytes));
}

std::filesystem::path CInvGraphView::DataPath() const
{
    if (!m_szBackup.empty())
        return BackupPath(Root(), m_szBackup, ".dat");
    return CHistoryFile::DataPath(Root(), m_Settings.scale, m_serialBytes);
}

bool CInvGraphView::FindIndexRange()
{
    const CTime startDay = CHistoryIndex::Midnight(m_Settings.start);
    const CTime endDay = CHistoryIndex::Midnight(m_Settings.end);
    std::vector<HistIndexEntry> entries;
    if (!CHistReader::ReadEntries(Root(), IndexPath(), &entries))
        return false;
    const int n = int(entries.size());
    m_nFirstEntry = m_nLastEntry = 0;
    int k = 0;
    for (; k < n; ++k) {
        if (entries[size_t(k)].start >= startDay.GetTime() && entries[size_t(k)].count >= 2) {
            m_nFirstEntry = k;
            break;
        }
    }
    bool found = false;
    for (int j = k + 1; j < n; ++j) {
        if (entries[size_t(j)].start >= endDay.GetTime() && entries[size_t(j)].count >= 2) {
            m_nLastEntry = std::max(j, m_nFirstEntry);
            found = true;
            break;
        }
    }
    if (!found)
        m_nLastEntry = std::max(0, n - 1);
    m_nCurEntry = m_nLastEntry;
    return true;
}

bool CInvGraphView::LoadPeriodData()
{
    if (m_szBackup.empty()) {
        if (m_szSerial.empty())
            return false;
        if (m_nCurEntry == -1 && !FindIndexRange())
            return false;
    } else {
        LoadSensorData();
        if (m_nCurEntry == -1) {
            RebuildIndex();
            if (!FindIndexRange())
                return false;
        }
    }
    HistIndexEntry entry{};
    if (!CHistReader::ReadEntry(Root(), IndexPath(), m_nCurEntry, &entry))
        return false;
    if (!std::filesystem::exists(DataPath()))
        return false;
    const int count = std::clamp(entry.count, 0, CHistReader::kMaxRecords);
    if (m_nRecordCount == count)
        return false;
    const int loaded = CHistReader::LoadRecords(Root(), DataPath(), entry.first, count, &m_Records);
    if (loaded < 0) {
        m_nRecordCount = 0;
        return false;
    }
    m_nRecordCount = loaded;
    return true;
}

bool CInvGraphView::LoadSensorData()
{
    CCorvantaDoc* doc = GetPlant();
    std::filesystem::path dataPath;
    if (m_szBackup.empty()) {
        SerialBytes dlu{};
        if (doc) {
            auto lock = doc->Lock();
            if (const DluRecord* record = doc->FindDluOfDevice(m_szSerial.c_str()))
                dlu = DeviceSerialOf(*record);
        }
        if (dlu.Empty())
            return false;
        dataPath = CSensorFile::Path(Root(), m_Settings.scale, dlu);
    } else {
        std::string folder = m_szBackup;
        std::replace(folder.begin(), folder.end(), '\\', '/');
        const size_t cut = folder.rfind('/');
        if (cut != std::string::npos)
            folder.resize(cut);
        dataPath = Root() / folder / "sensor.dat";
    }
    const std::filesystem::path indexPath = CRecordFile::IndexPath(dataPath);
    std::vector<HistIndexEntry> entries;
    if (!CHistReader::ReadEntries(Root(), indexPath, &entries)) {
        if (doc)
            doc->RebuildSensorIndex(m_Settings.scale, dataPath);
        if (!CHistReader::ReadEntries(Root(), indexPath, &entries))
            return false;
    }
    const int n = int(entries.size());
    if (n == 0)
        return false;
    if (m_nCurSensorEntry == -1)
        m_nCurSensorEntry = n - 1;
    if (m_nCurSensorEntry >= n) {
        m_nCurSensorEntry = n - 1;
        return false;
    }
    const HistIndexEntry& e = entries[size_t(std::max(0, m_nCurSensorEntry))];
    const int loaded = CHistReader::LoadSensors(Root(), dataPath, e.first, e.count, &m_Sensors);
    if (loaded < 0)
        return false;
    m_nSensorCount = loaded;
    return true;
}

void CInvGraphView::RebuildIndex()
{
    if (!m_szBackup.empty())
        CHistReader::RebuildIndex(Root(), m_Settings.scale, DataPath());
}

int16_t CInvGraphView::GetSensorValue(const SensorSample& s, int code)
{
    switch (code & 63) {
    case 32: return s.temperature1;
    case 33: return s.temperature2;
    case 34: return s.irradiance1;
    case 35: return s.irradiance2;
    default: return 0;
    }
}

void CInvGraphView::GetMinMax(int code, int64_t* max, int64_t* min) const
{
    *max = -999999;
    *min = 9999999;
    if (IsSensorItem(code)) {
        for (int k = 0; k < m_nSensorCount; ++k) {
            const int v = GetSensorValue(m_Sensors[size_t(k)], code);
            if (v == kNoSensorValue)
                continue;
            *max = std::max<int64_t>(*max, v);
            *min = std::min<int64_t>(*min, v);
        }
    } else {
        for (int k = 0; k < m_nRecordCount; ++k) {
            const int v = GetItemValue(m_Records[size_t(k)], code);
            *max = std::max<int64_t>(*max, v);
            *min = std::min<int64_t>(*min, v);
        }
    }
    CCorvantaDoc::RoundAxisRange(code, *max, *min);
}

std::string CInvGraphView::GetItemLabel(int code) const
{
    return GetDataItemLabel(code, Language());
}

std::string CInvGraphView::FormatItemValue(int code, int32_t value) const
{
    return CCorvantaDoc::FormatValue(code, value);
}

void CInvGraphView::DrawGrid()
{
    WithDC([&](CDC& dc) { DrawGridOn(dc, 0x000000); });
}

void CInvGraphView::DrawYAxis(CDC& dc, int side, int code, int64_t max, int64_t min)
{
    const COLORREF colour = side == 0 ? kFirstColour : kSecondColour;
    dc.SetPen(colour, std::max(1, Fy(2)));
    dc.SetFont(SmallFont());
    const std::string label = Format(": %s", GetItemLabel(code).c_str());
    if (side == 0) {
        dc.MoveTo(m_nLeft + Fx(10), m_nTop - Fy(28));
        dc.LineTo(m_nLeft + Fx(60), m_nTop - Fy(28));
        TextAt(dc, m_nLeft + Fx(70), m_nTop - Fy(38), label, colour);
    } else {
        dc.MoveTo(m_nRight - Fx(100), m_nTop - Fy(28));
        dc.LineTo(m_nRight - Fx(50), m_nTop - Fy(28));
        // A long label moves left rather than run off the page.
        const int width = dc.GetTextExtent(QString::fromStdString(label)).width();
        const int limit = m_bPrinting ? PrintJob::kPageWidth : m_Buffer.width();
        TextAt(dc, std::min(m_nRight - Fx(40), limit - width - Fx(2)), m_nTop - Fy(38), label, colour);
    }
    DrawAxisValues(dc, side == 0 ? Fx(26) : m_nRight + Fx(12), Fy(4), code, max, min);
    dc.SetTextColor(0x000000);
}

void CInvGraphView::DrawCurve(CDC& dc, int item, int code, int64_t max, int64_t min)
{
    const int64_t range = max - min + 1, h = m_nBottom - m_nTop + 1, w = m_nRight - m_nLeft + 1;
    bool started = false;
    CTime previous;
    auto point = [&](CTime t, int v) {
        const int x = std::clamp(m_nLeft + TimeToX(int(w), t), m_nLeft + 4, m_nRight - 2);
        const int64_t y = m_nBottom - (int64_t(v * m_yScale) - min) * h / range;
        const int yy = int(std::clamp<int64_t>(y, m_nTop + 3, m_nBottom - 3));
        int& extreme = m_nExtreme[item];
        if (!started) {
            extreme = v;
            dc.MoveTo(x, yy);
        } else {
            if ((v >= 0 && v > extreme) || (v < 0 && v < extreme))
                extreme = v;
            // Records more than ten whole minutes apart leave a gap in a day.
            if (m_Settings.scale == kPeriodDaily && (t - previous) / 60 > 10)
                dc.MoveTo(x, yy);
            else
                dc.LineTo(x, yy);
        }
        started = true;
        previous = t;
    };
    if (IsSensorItem(code)) {
        for (int k = 0; k < m_nSensorCount; ++k) {
            const int v = GetSensorValue(m_Sensors[size_t(k)], code);
            if (v != kNoSensorValue)
                point(m_Sensors[size_t(k)].time, v);
        }
    } else {
        for (int k = 0; k < m_nRecordCount; ++k)
            point(m_Records[size_t(k)].time, GetItemValue(m_Records[size_t(k)], code));
    }
}

void CInvGraphView::DrawGraph(COLORREF colour1, COLORREF colour2)
{
    const int items[2] = {m_Settings.firstItem, m_Settings.secondItem};
    const bool sensor[2] = {IsSensorItem(items[0]), IsSensorItem(items[1])};
    if (!(sensor[0] && sensor[1]) && ((m_szBackup.empty() && m_szSerial.empty()) || m_nRecordCount < 2))
        return;
    WithDC([&](CDC& dc) {
        const int language = Language();
        if (m_bPrinting) {
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(0x000000);
            dc.SetFont(PrintFont(240 * m_yScale));
            const QString title = QString::fromStdString(Format("%s %s %s", GetLangStr_Inverter(language).c_str(),
                                                                GetPeriodText(m_Settings.scale, language).c_str(),
                                                                GetLangStr_Graph(language).c_str()));
            dc.TextOut(PrintedTextX(int(1250 * m_xScale), dc.GetTextExtent(title).width(), m_xScale),
                       int(180 * m_yScale), title);
            dc.SetFont(PrintFont(128 * m_yScale));
            dc.TextOut(int(1000 * m_xScale), int(420 * m_yScale),
                       QString::fromStdString(Format("(%s)", (m_szBackup.empty() ? m_szSerial : m_szBackup).c_str())));
        }
        int64_t max[2], min[2];
        for (int i = 0; i < 2; ++i)
            GetMinMax(items[i], &max[i], &min[i]);
        // The range runs from the first to the last time loaded.
        CTime first(INT64_MAX), last(INT64_MIN);
        if ((sensor[0] || sensor[1]) && m_nSensorCount > 0) {
            first = m_Sensors.front().time;
            last = m_Sensors[size_t(m_nSensorCount - 1)].time;
        }
        if ((!sensor[0] || !sensor[1]) && m_nRecordCount > 0) {
            first = std::min(first, m_Records.front().time);
            last = std::max(last, m_Records[size_t(m_nRecordCount - 1)].time);
        }
        if (first > last)
            first = last = CTime::GetCurrentTime();
        DrawYAxis(dc, 0, items[0], max[0], min[0]);
        DrawYAxis(dc, 1, items[1], max[1], min[1]);
        DrawXAxis(dc, first, last, first, first);
        m_nExtreme[0] = m_nExtreme[1] = 0;
        m_FirstTime = first;
        m_nDaySpan = last - first;
        if (m_Settings.scale == kPeriodWeekly) {
            std::vector<CTime> times;
            for (int k = 0; k < m_nRecordCount; ++k)
                times.push_back(m_Records[size_t(k)].time);
            if (times.empty())
                for (int k = 0; k < m_nSensorCount; ++k)
                    times.push_back(m_Sensors[size_t(k)].time);
            BuildWeekDayTable(times);
        }
        const COLORREF colours[2] = {colour1, colour2};
        for (int i = 0; i < 2; ++i) {
            dc.SetPen(colours[i], m_bPrinting ? int(12 * m_yScale) : 2);
            DrawCurve(dc, i, items[i], int64_t(max[i] * m_yScale), int64_t(min[i] * m_yScale));
        }
        dc.SetFont(SmallFont());
        TextAt(dc, m_nLeft + Fy(50), m_nTop - Fy(20),
               Format("Max: %s", FormatItemValue(items[0], m_nExtreme[0]).c_str()), kSecondColour);
        // On paper the text stands level with the right axis's top value: a
        // wide one (a year's energy) ends short of it instead of running over it.
        const std::string max2 = Format("Max: %s", FormatItemValue(items[1], m_nExtreme[1]).c_str());
        int max2X = m_nRight - Fy(60);
        if (m_bPrinting)
            max2X = std::min(max2X, m_nRight + Fx(12) - Fx(8) - dc.GetTextExtent(QString::fromStdString(max2)).width());
        TextAt(dc, max2X, m_nTop - Fy(20), max2, kSecondColour);
    });
}

void CInvGraphView::Reload(bool draw)
{
    LoadPeriodData();
    if (!draw)
        return;
    DrawGrid();
    DrawGraph(kFirstColour, kSecondColour);
}

void CInvGraphView::Refresh()
{
    if (!LoadPeriodData())
        return;
    DrawGrid();
    DrawGraph(kFirstColour, kSecondColour);
}

void CInvGraphView::DrawAll()
{
    SetGraphRect(70, 40, width() - 70, height() - 56);
    Reload(true);
}

void CInvGraphView::PrintPage(CDC& dc)
{
    PrintOnPage(dc, 700, 900, 4200, 4000, [this] {
        LoadPeriodData();
        DrawGrid();
        DrawGraph(kFirstPrinted, kSecondColour);
    });
}

void CInvGraphView::PrintGraph()
{
    PrintJob::PrintWithDialog(this, [this](CDC& dc, int) {
        PrintPage(dc);
        return false;
    });
}

void CInvGraphView::OnTimer(unsigned id)
{
    if (!m_bPrinting && id == kRefreshTimer)
        Refresh();
}

void CInvGraphView::StepEntry(int delta)
{
    m_nRecordCount = 0;
    m_nSensorCount = 0;
    m_nCurEntry = std::clamp(m_nCurEntry + delta, m_nFirstEntry, std::max(m_nFirstEntry, m_nLastEntry));
    m_nCurSensorEntry =
        std::clamp(m_nCurSensorEntry + delta, m_nFirstSensorEntry, std::max(m_nFirstSensorEntry, m_nLastSensorEntry));
    Reload(true);
}

void CInvGraphView::OnPrev()
{
    StepEntry(-1);
    setFocus();
}

void CInvGraphView::OnNext()
{
    StepEntry(1);
    setFocus();
}

void CInvGraphView::OnKeyDown(int key, const KeyState& held)
{
    const int lastIndex = int(std::size(kItemList)) - 1;
    auto stepItem = [&](int32_t& item, int delta) {
        item = kItemList[std::clamp(IndexOfItem(item) + delta, 0, lastIndex)];
        Invalidate();
    };
    auto stepScale = [&](int delta) {
        m_Settings.scale = std::clamp(m_Settings.scale + delta, 0, 3);
        m_nRecordCount = m_nSensorCount = 0;
        m_nCurEntry = m_nCurSensorEntry = -1;
        Invalidate();
    };
    const bool up = key == 38, down = key == 40;
    if (key == 37 && held.ctrl)
        StepEntry(-1);
    else if (key == 39 && held.ctrl)
        StepEntry(1);
    else if ((up || down) && held.leftCtrl)
        stepItem(m_Settings.firstItem, up ? -1 : 1);
    else if ((up || down) && held.rightCtrl)
        stepItem(m_Settings.secondItem, up ? -1 : 1);
    else if ((up || down) && held.shift && !held.ctrl)
        stepScale(up ? -1 : 1);
}

int CInvGraphView::RunHistSet(CHistSet& dlg)
{
    return dlg.DoModal();
}

void CInvGraphView::OnRButtonDown()
{
    CCorvantaDoc* doc = GetPlant();
    CHistSet dlg(this, doc && doc->GetShared(doc->historySource) == 1);
    dlg.SetLanguage(Language());
    dlg.SetRootDir(Root());
    dlg.SetSettings(&m_Settings);
    if (RunHistSet(dlg) != IDOK)
        return;
    m_nRecordCount = m_nSensorCount = 0;
    m_nCurEntry = -1;
    m_szBackup = dlg.GetBackupFileName();
    if (!m_szBackup.empty())
        if (CFrameWnd* frame = GetParentFrame())
            frame->SetWindowText(QString::fromStdString(Format("[%s]", m_szBackup.c_str())));
    Invalidate();
}

void CInvGraphView::OnRecordSetting()
{
    if (CCorvantaDoc* doc = GetPlant())
        CDataSet::Run(*doc, this);
}

void CInvGraphView::OnRealTimeGraph()
{
    if (CMainWindowRequests* mainWindow = CPlantDocument::MainWindowOf(this))
        mainWindow->ShowRealTimeGraph();
}

const CommandMap* CInvGraphView::GetCommandMap() const
{
    static const CommandMap map(CHistGraphView::GetCommandMap(), {
        ON_COMMAND(ID_RECORD_SETTING, &CInvGraphView::OnRecordSetting),
        ON_COMMAND(ID_REALTIME_GRAPH, &CInvGraphView::OnRealTimeGraph),
    });
    return &map;
}

void CInvGraphView::mousePressEvent(QMouseEvent* event)
{
    CView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        OnRButtonDown();
}

void CInvGraphView::PlaceButtons()
{
    if (!m_pPrev)
        return;
    const int mid = width() / 2, bottom = height();
    m_pPrev->setGeometry(mid - 180, bottom - 30, 60, 24);
    m_pNext->setGeometry(mid + 130, bottom - 30, 60, 24);
    if (Language() == 0)
        m_pPrint->setGeometry(70, bottom - 30, 50, 24);
    else
        m_pPrint->setGeometry(60, bottom - 30, 70, 24);
}

void CInvGraphView::resizeEvent(QResizeEvent* event)
{
    CHistGraphView::resizeEvent(event);
    PlaceButtons();
}

void CInvGraphView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    CCorvantaDoc* doc = GetPlant();
    std::string caption;
    bool backupSource = false;
    if (doc) {
        auto lock = doc->Lock();
        if (const InvRecord* inv = doc->currentInverter) {
            m_szSerial = std::string(platform::CutUtf8(FieldText(inv->serial), 16));
            m_serialBytes = DeviceSerialOf(*inv);
            const std::string_view alias = FieldText(inv->alias);
            caption = alias.empty() ? m_szSerial : std::string(alias);
        }
        backupSource = doc->historySource == 1;
    }
    AddButtons([this] { OnPrev(); }, [this] { OnNext(); }, [this] { PrintGraph(); });
    CFrameWnd* frame = GetParentFrame();
    if (backupSource) {
        m_Settings = g_GraphSettings;
        m_szBackup = std::string(g_szPendingBackup, strnlen(g_szPendingBackup, sizeof g_szPendingBackup));
        m_nRecordCount = 0;
        m_nCurEntry = -1;
        if (!m_szBackup.empty() && frame)
            frame->SetWindowText(QString::fromStdString(Format("[%s]", m_szBackup.c_str())));
    }
    if (!caption.empty() && frame)
        frame->SetWindowText(QString::fromStdString(caption));
    SetTimer(kRefreshTimer, kRefreshPeriod);
    Invalidate();
}
