#include <pthread.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "plant/DocSettings.h"

#include "plant/PlantStore.h"
#include "plant/store/HistoryFile.h"
#include "platform/Files.h"
#include "platform/Text.h"

using platform::CopyField;
using platform::FieldText;
using platform::Format;

std::string g_strAppDir;

namespace {

constexpr int kMissing = 9999;
constexpr const char* kData = "Data Setting";
constexpr const char* kReport = "Report Setting";
constexpr const char* kGraph = "Graph Inverter";
constexpr const char* kGroup = "Inverter Group";
constexpr const char* kPVOutput = "PVOutput";

// "hh:mm" into a time of 2005-05-25 (only hour and minute count); false when empty.
bool ParseClock(const std::string& text, CTime& out)
{
    if (text.empty())
        return false;
    int h = 0, m = 0;
    std::sscanf(text.c_str(), "%02d:%02d", &h, &m);
    out = CTime(2005, 5, 25, h, m, 0);
    return true;
}

std::string ClockText(CTime t)
{
    return Format("%02d:%02d", t.GetHour(), t.GetMinute());
}

std::string IpText(uint32_t ip)
{
    return Format("%d.%d.%d.%d", ip & 0xFF, (ip >> 8) & 0xFF, (ip >> 16) & 0xFF, (ip >> 24) & 0xFF);
}

// Overview channels are positions 0..29 of the channel names; anything else is none.
uint8_t OverviewChannel(int value)
{
    if (value < 0 || value >= 30)
        return 255;
    return static_cast<uint8_t>(value);
}

int GraphChannel(int value)
{
    return (value < 0 || value >= 30) ? -1 : value;
}

// "model-serial", the serial named as in its history files' names: one
// section per device (matched in its own letter case), and today's section
// for a serial of plain characters.
template <class Record>
std::string DeviceSection(const Record& record)
{
    return std::string(FieldText(record.model)) + "-" + CHistoryFile::FileStem(DeviceSerialOf(record));
}

} // namespace

// One load or save of Melrix.ini on this thread: its writes are collected
// and go to the file as one change when it ends (a scope inside another is
// part of it).
struct CDocSettings::Scope {
    explicit Scope(CDocSettings& settings) : settings(settings), outer(current)
    {
        if (!Of(settings))
            current = this;
    }
    ~Scope()
    {
        if (current != this)
            return;
        current = outer;
        if (deferMs > 0)
            settings.Defer(std::move(changes), deferMs);
        else
            settings.Commit(changes, true);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // The scope of this thread that collects the writes of settings, or null.
    static Scope* Of(const CDocSettings& settings)
    {
        for (Scope* s = current; s; s = s->outer)
            if (&s->settings == &settings)
                return s;
        return nullptr;
    }

    CDocSettings& settings;
    Scope* outer;
    std::vector<Entry> changes;
    int deferMs = 0;
    static thread_local Scope* current;
};
thread_local CDocSettings::Scope* CDocSettings::Scope::current = nullptr;

// One entry of Melrix.ini, written when the scope it belongs to ends.
void CDocSettings::Put(Section section, std::string_view key, std::string_view value)
{
    Scope scope(*this);
    Scope::Of(*this)->changes.push_back(
        {std::string(section.name), std::string(key), std::string(value), section.exactCase});
}

void CDocSettings::Put(Section section, std::string_view key, int value)
{
    Put(section, key, std::to_string(value));
}

CDocSettings::CDocSettings(CPlantStore& doc, std::filesystem::path file) : m_doc(doc), m_profile(std::move(file)) {}

CDocSettings::~CDocSettings()
{
    {
        std::lock_guard lock(m_waitingLock);
        m_closing = true;
    }
    m_wake.notify_all();
    if (m_writer.joinable())
        m_writer.join();
    Flush();
}

void CDocSettings::Report(const Entry& entry, const std::string& why)
{
    m_doc.TraceLog(Format("Melrix.ini [%s] %s not written: %s\n", entry.section.c_str(), entry.key.c_str(), why.c_str()));
}

bool CDocSettings::Commit(const std::vector<Entry>& changes, bool report)
{
    std::lock_guard commit(m_commitLock);
    std::vector<Entry> batch;
    {
        std::lock_guard lock(m_waitingLock);
        batch = m_waiting;
    }
    const size_t waiting = batch.size();
    if (waiting == 0 && changes.empty())
        return true;
    batch.insert(batch.end(), changes.begin(), changes.end());
    std::string why;
    std::vector<platform::IniFile::Refusal> refused;
    const bool written = m_profile.WriteEntries(batch, &why, &refused);
    {
        std::lock_guard lock(m_waitingLock);
        if (written) {
            m_waiting.erase(m_waiting.begin(), m_waiting.begin() + static_cast<long>(waiting));
            if (!m_waiting.empty())
                m_due = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_burstMs);
        } else {
            m_waiting.insert(m_waiting.begin() + static_cast<long>(waiting), changes.begin(), changes.end());
            m_due = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_doc.timing.settingsRetry);
            if (!m_writer.joinable() && !m_closing)
                m_writer = std::thread([this] { WriterLoop(); });
        }
    }
    m_wake.notify_all();
    // The first entry of a save that was not written is logged with its
    // reason; the ones after it fail for the same reason and are not.
    if (report && !changes.empty()) {
        const platform::IniFile::Refusal* first = nullptr;
        for (const auto& r : refused)
            if (r.index >= waiting && (!first || r.index < first->index))
                first = &r;
        if (!written && (!first || first->index > waiting))
            Report(changes.front(), why);
        else if (first)
            Report(batch[first->index], first->why);
    }
    return written;
}

bool CDocSettings::Flush()
{
    return Commit({}, false);
}

void CDocSettings::Defer(std::vector<Entry> changes, int delayMs)
{
    if (changes.empty())
        return;
    {
        std::lock_guard lock(m_waitingLock);
        if (m_waiting.empty())
            m_due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        m_burstMs = delayMs;
        m_waiting.insert(m_waiting.end(), std::make_move_iterator(changes.begin()),
                         std::make_move_iterator(changes.end()));
        if (!m_writer.joinable() && !m_closing)
            m_writer = std::thread([this] { WriterLoop(); });
    }
    m_wake.notify_all();
}

void CDocSettings::WriterLoop()
{
    pthread_setname_np(pthread_self(), "settings writer");
    std::unique_lock lock(m_waitingLock);
    while (!m_closing) {
        if (m_waiting.empty()) {
            m_wake.wait(lock);
        } else if (std::chrono::steady_clock::now() < m_due) {
            m_wake.wait_until(lock, m_due);
        } else {
            lock.unlock();
            Flush();
            lock.lock();
        }
    }
}

bool CDocSettings::Lookup(Section section, std::string_view key, std::string& value)
{
    auto find = [&](const std::vector<Entry>& entries) {
        for (auto e = entries.rbegin(); e != entries.rend(); ++e)
            if (platform::IniFile::SameName(e->key, key) &&
                platform::IniFile::SameSection(e->section, section.name, section.exactCase)) {
                value = e->value;
                return true;
            }
        return false;
    };
    if (Scope* scope = Scope::Of(*this); scope && find(scope->changes))
        return true;
    {
        std::lock_guard lock(m_waitingLock);
        if (find(m_waiting))
            return true;
    }
    return m_profile.Lookup(section.name, key, value, section.exactCase);
}

int CDocSettings::GetInt(Section section, std::string_view key, int def)
{
    std::string v;
    if (!Lookup(section, key, v) || v.empty())
        return def;
    return platform::IniFile::ParseInt(v);
}

std::string CDocSettings::GetString(Section section, std::string_view key)
{
    std::string v;
    return Lookup(section, key, v) ? platform::DecodeText(v, m_profile.LegacyCodepage()) : std::string();
}


int CDocSettings::ReadWithSentinel(Section section, const std::string& key, int def, bool writeBack)
{
    int v = GetInt(section, key, kMissing);
    if (v != kMissing)
        return v;
    if (writeBack)
        Put(section, key, def);
    return def;
}

void CDocSettings::LoadSettings()
{
    Scope scope(*this);
    std::filesystem::path dir = platform::CurrentDirectory();
    g_strAppDir = dir.string() + "/";
    if (m_profile.Path() != dir / "Melrix.ini") {
        Flush();
        std::lock_guard commit(m_commitLock);
        m_profile = platform::IniFile(dir / "Melrix.ini");
    }
    m_profile.SetLegacyCodepage(platform::Codepage::Windows1252);

    if (std::string why = m_profile.ReadError(); !why.empty())
        m_doc.TraceLog("Melrix.ini not read: " + why + "\n");
    // Whatever else the file holds is kept, but the user should know it is there.
    else if (const size_t stray = m_profile.StrayLines(); stray > 0)
        m_doc.TraceLog(platform::Format("Melrix.ini holds %zu lines that are not settings\n", stray));
    m_doc.language = GetInt("Language", "Language", 0);
    // Text written by an older program is in the code page of its language.
    if (m_doc.language == kLangChinese)
        m_profile.SetLegacyCodepage(platform::Codepage::Gbk);
    m_doc.overviewBackground = GetString("Background", "Overview  Image");

    LoadTcpSettings();
    LoadComSettings();
    LoadDataSettings();
    LoadGraphInverters();
    LoadModelParameters();
    LoadReportSettings();
    LoadInverterGroups();
    LoadPVOutputSettings();
}

void CDocSettings::LoadTcpSettings()
{
    for (int n = 1; n <= kMaxTcpLinks && m_doc.tcpLinkCount < kMaxTcpLinks; ++n) {
        std::string section = Format("TCPIP%d", n);
        std::string address = GetString(section, "Address");
        if (address.empty())
            break;
        int a = 0, b = 0, c = 0, d = 0;
        char rest = 0;
        int fields = std::sscanf(address.c_str(), "%d.%d.%d.%d%c", &a, &b, &c, &d, &rest);
        TcpLink& link = m_doc.tcpLinks[m_doc.tcpLinkCount];
        link.ip = (a & 0xFF) | (b & 0xFF) << 8 | (c & 0xFF) << 16 | static_cast<uint32_t>(d & 0xFF) << 24;
        // An address that does not parse is kept as 0.0.0.0, which is never connected to.
        if (fields != 4 || ((a | b | c | d) & ~0xFF) != 0)
            link.ip = 0;
        int port = GetInt(section, "Port", 8080);
        link.port = static_cast<uint16_t>(port);
        if (port == 8080)
            Put(section, "Port", 8080);
        ++m_doc.tcpLinkCount;
    }
}

void CDocSettings::LoadComSettings()
{
    m_doc.comChannelCount = 0;  // loaded again, the table is filled anew
    for (int n = 1; n <= kMaxComChannels; ++n) {
        std::string section = Format("Com%d", n);
        ComChannel& ch = m_doc.comChannels[m_doc.comChannelCount++];
        ch.portNo = static_cast<uint32_t>(GetInt(section, "port no", 0));
        if (ch.portNo == 0)
            continue;
        int baud = GetInt(section, "Baud Rate", kDefaultBaudRate);
        ch.baudRate = static_cast<uint32_t>(baud);
        if (baud != int(kDefaultBaudRate))
            Put(section, "Baud Rate", baud);
        // Each of these is written back when non-zero, so defaults of 8 data
        // bits and direct connection appear in the file.
        auto readByte = [&](const char* key, int def, uint8_t& field) {
            int v = GetInt(section, key, def);
            field = static_cast<uint8_t>(v);
            if (v != 0)
                Put(section, key, v);
        };
        auto readWord = [&](const char* key, int def, uint32_t& field) {
            int v = GetInt(section, key, def);
            field = static_cast<uint32_t>(v);
            if (v != 0)
                Put(section, key, v);
        };
        readByte("Parity", 0, ch.parity);
        readByte("StopBits", 0, ch.stopBits);
        readByte("ByteSize", kDefaultDataBits, ch.dataBits);
        readWord("Direct", 1, ch.direct);
        readWord("Enable", 0, ch.enabled);
    }
}

void CDocSettings::LoadDataSettings()
{
    RecordSettings& r = m_doc.recordSettings;
    int interval = ReadWithSentinel(kData, "Request Interval", 30, true);
    r.requestInterval = static_cast<uint32_t>(interval < 10 ? 10 : interval > 30 ? 30 : interval);
    r.recordMode = static_cast<uint32_t>(ReadWithSentinel(kData, "Record Mode", 0, true));
    if (!ParseClock(GetString(kData, "Start Rectime"), r.startTime)) {
        r.startTime = CTime(2005, 5, 25, 5, 0, 0);
        Put(kData, "Start Rectime", "05:00");
    }
    if (!ParseClock(GetString(kData, "Stop Rectime"), r.stopTime)) {
        r.stopTime = CTime(2005, 5, 25, 19, 0, 0);
        Put(kData, "Stop Rectime", "19:00");
    }
    r.dailyInterval = static_cast<uint16_t>(ReadWithSentinel(kData, "Daily Log Interval", 180, true));
    r.weeklyInterval = static_cast<uint16_t>(ReadWithSentinel(kData, "Weekly Log Interval", 1260, true));
    r.monthlyInterval = static_cast<uint16_t>(ReadWithSentinel(kData, "Monthly Log Interval", 5400, true));
    r.yearlyInterval = static_cast<uint32_t>(ReadWithSentinel(kData, "Yearly Log Interval", 65700, true));
}

void CDocSettings::LoadGraphInverters()
{
    for (int n = 1; n <= kGraphSlots; ++n) {
        std::string serial = GetString(kGraph, Format("Inverter %d serno", n));
        if (serial.empty())
            continue;
        GraphInverter& slot = m_doc.graphInverters[n - 1];
        CopyField(slot.serial, serial);
        slot.channel1 = GraphChannel(ReadWithSentinel(kGraph, Format("Inverter %d chn%d", n, 1), 0, true));
        slot.channel2 = GraphChannel(ReadWithSentinel(kGraph, Format("Inverter %d chn%d", n, 2), 1, true));
    }
}

void CDocSettings::LoadModelParameters()
{
    std::ifstream file("ModelParameter.txt");
    if (!file) {
        // No file is no model table; a file that is there but unusable is traced.
        if (errno != ENOENT)
            m_doc.TraceLog(Format("ModelParameter.txt not read: %s\n", std::strerror(errno)));
        return;
    }
    m_doc.modelChannelCount = 0;
    m_doc.modelParaCount = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 510)
            line.resize(510);
        if (line.empty() || line[0] == '/')
            continue;
        if (line.compare(0, 9, "[Channel]") == 0) {
            if (line.size() < 11)
                continue;
            ModelChannel& mc = m_doc.modelChannels[m_doc.modelChannelCount];
            char name[511] = {};
            int v[18] = {};
            std::sscanf(line.c_str() + 10, "%510s %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", name,
                        &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11],
                        &v[12], &v[13], &v[14], &v[15], &v[16], &v[17]);
            CopyField(mc.model, name);
            for (int i = 0; i < 9; ++i) {
                mc.tableB[i] = static_cast<uint16_t>(v[2 * i]);
                mc.tableA[i] = static_cast<uint16_t>(v[2 * i + 1]);
            }
            if (++m_doc.modelChannelCount >= kMaxModels)
                break;
        } else if (line.compare(0, 6, "[Para]") == 0) {
            if (line.size() < 8)
                continue;
            ModelPara& mp = m_doc.modelParas[m_doc.modelParaCount];
            mp = {};
            std::string rest = line.substr(7);
            size_t blank = rest.find(' ');
            std::string name = rest.substr(0, blank);
            CopyField(mp.model, name);
            CopyField(m_doc.modelChannels[m_doc.modelParaCount].model, name);
            // Twenty-four numbers, each after exactly one blank; a number that
            // is missing reads as 0.
            size_t pos = blank;
            unsigned values[24] = {};
            for (int k = 0; k < 24 && pos != std::string::npos && pos + 1 < rest.size(); ++k) {
                const char* p = rest.c_str() + pos + 1;
                char* end = nullptr;
                values[k] = static_cast<unsigned>(std::strtoul(p, &end, 10));
                pos = rest.find(' ', pos + 1);
                if (end == p)
                    break;
            }
            for (int i = 0; i < 8; ++i) {
                mp.min[i] = static_cast<uint16_t>(values[2 * i]);
                mp.max[i] = static_cast<uint16_t>(values[2 * i + 1]);
                mp.def[i] = static_cast<uint16_t>(values[16 + i]);
            }
            if (++m_doc.modelParaCount >= kMaxModels)
                break;
        }
    }
    if (file.bad())
        m_doc.TraceLog(Format("ModelParameter.txt not read whole: %s\n", std::strerror(errno)));
    m_doc.modelChannelCount = m_doc.modelParaCount;
}

void CDocSettings::LoadReportSettings()
{
    ReportConfig& r = m_doc.report;
    r.routine = static_cast<uint32_t>(ReadWithSentinel(kReport, "Routine", 1, true));
    r.warn = static_cast<uint32_t>(ReadWithSentinel(kReport, "Warn", 1, true));
    r.fail = static_cast<uint32_t>(ReadWithSentinel(kReport, "Fail", 1, true));
    if (!ParseClock(GetString(kReport, "Mail Sendtime"), r.mailSendTime)) {
        r.mailSendTime = CTime(2005, 5, 25, 19, 0, 0);
        Put(kReport, "Mail Sendtime", "19:00");
    }
    r.sendSms = static_cast<uint32_t>(ReadWithSentinel(kReport, "SEND_SMS", 0, true));
    r.sendFax = static_cast<uint32_t>(ReadWithSentinel(kReport, "SEND_FAX", 0, true));

    auto always = [&](const char* key, char* field, size_t size) {
        CopyField(field, size, GetString(kReport, key));
        Put(kReport, key, FieldText(field, size));
    };
    always("SMS_Center", r.smsCenter, sizeof r.smsCenter);
    always("Phone_No", r.phoneNo, sizeof r.phoneNo);
    always("Fax", r.fax, sizeof r.fax);
    always("SMTP Server", r.smtpServer, sizeof r.smtpServer);
    always("UserName", r.userName, sizeof r.userName);
    always("Password", r.password, sizeof r.password);
    r.smsComPort = static_cast<uint32_t>(ReadWithSentinel(kReport, "SMS_COMM", 1, false));
    Put(kReport, "SMS_COMM", static_cast<int>(r.smsComPort));
    r.faxComPort = static_cast<uint32_t>(ReadWithSentinel(kReport, "FAX_COMM", 1, false));
    Put(kReport, "FAX_COMM", static_cast<int>(r.faxComPort));
    CopyField(r.mailFrom, GetString(kReport, "Mail From"));
    for (int i = 0; i < 3; ++i)
        CopyField(r.email[i], GetString(kReport, Format("Email%d", i + 1)));
}

void CDocSettings::LoadInverterGroups()
{
    m_doc.groupCount = 0;
    // Every group the dialog allows is kept, so none is lost on the next start.
    for (int n = 1; n <= kMaxGroups; ++n) {
        std::string name = GetString(kGroup, Format("Group %d name", n));
        if (name.empty())
            continue;
        InvGroup& g = m_doc.groups[m_doc.groupCount];
        platform::CopyLegacyField(g.name, name);
        g.memberCount = 0;
        g.channelCount = 0;
        for (int c = 1; c <= 5; ++c) {
            int v = GetInt(kGroup, Format("Group %d chn%d", n, c), kMissing);
            if (v != kMissing && v >= 0)
                g.channels[g.channelCount++] = v;
        }
        for (int m = 1; m <= 12; ++m) {
            std::string member = GetString(kGroup, Format("Group %d inv%d", n, m));
            if (!member.empty())
                platform::CopyLegacyField(g.members[g.memberCount++], member);
        }
        ++m_doc.groupCount;
    }
}

void CDocSettings::LoadPVOutputSettings()
{
    CopyField(m_doc.pvOutput.url, GetString(kPVOutput, "pvoutputurl"));
    CopyField(m_doc.pvOutput.key, GetString(kPVOutput, "pvoutputkey"));
    CopyField(m_doc.pvOutput.sid, GetString(kPVOutput, "pvoutputsid"));
    m_doc.pvOutput.statusInterval = static_cast<uint32_t>(GetInt(kPVOutput, "StatusInterval", 10));
    m_doc.pvOutput.enable = GetInt(kPVOutput, "enable", 0) == 1 ? 1 : 0;
}

void CDocSettings::SetLanguage(int lang)
{
    m_doc.language = lang;
    Put("Language", "Language", lang);
}

void CDocSettings::SetBackgroundImage(const std::string& path)
{
    m_doc.overviewBackground = path;
    Put("Background", "Overview  Image", path);
}

void CDocSettings::SaveTcpSettings()
{
    Scope scope(*this);
    for (int n = 1; n <= kMaxTcpLinks; ++n) {
        std::string section = Format("TCPIP%d", n);
        if (n <= m_doc.tcpLinkCount) {
            Put(section, "Address", IpText(m_doc.tcpLinks[n - 1].ip));
            Put(section, "Port", m_doc.tcpLinks[n - 1].port);
        } else {
            Put(section, "Address", "");
            Put(section, "Port", 0);
        }
    }
}

void CDocSettings::SaveComSettings()
{
    Scope scope(*this);
    // Entry n goes to [Com<n+1>], the section it was loaded from, so that a
    // port number moved to another entry never writes one section twice.
    for (int n = 0; n < kMaxComChannels; ++n) {
        const ComChannel& ch = m_doc.comChannels[n];
        std::string section = Format("Com%d", n + 1);
        if (ch.portNo == 0) {
            // A port taken out of use stays out after a restart; a section
            // that never named one is not created.
            if (GetInt(section, "port no", 0) != 0)
                Put(section, "port no", 0);
            continue;
        }
        Put(section, "port no", static_cast<int>(ch.portNo));
        Put(section, "Baud Rate", static_cast<int>(ch.baudRate));
        Put(section, "Parity", ch.parity);
        Put(section, "StopBits", ch.stopBits);
        Put(section, "ByteSize", ch.dataBits);
        Put(section, "Direct", static_cast<int>(ch.direct));
        Put(section, "Enable", static_cast<int>(ch.enabled));
        Put(section, "DialNo", FieldText(ch.dialNo));
    }
}

void CDocSettings::SaveTcpAndComSettings()
{
    Scope scope(*this);
    SaveTcpSettings();
    SaveComSettings();
}

void CDocSettings::SaveDataSettings()
{
    Scope scope(*this);
    const RecordSettings& r = m_doc.recordSettings;
    Put(kData, "Request Interval", static_cast<int>(r.requestInterval));
    Put(kData, "Record Mode", static_cast<int>(r.recordMode));
    Put(kData, "Start Rectime", ClockText(r.startTime));
    Put(kData, "Stop Rectime", ClockText(r.stopTime));
    Put(kData, "Daily Log Interval", r.dailyInterval);
    Put(kData, "Weekly Log Interval", r.weeklyInterval);
    Put(kData, "Monthly Log Interval", r.monthlyInterval);
    Put(kData, "Yearly Log Interval", static_cast<int>(r.yearlyInterval));
}

void CDocSettings::SaveReportSettings()
{
    Scope scope(*this);
    const ReportConfig& r = m_doc.report;
    Put(kReport, "Routine", r.routine ? 1 : 0);
    Put(kReport, "Warn", r.warn ? 1 : 0);
    Put(kReport, "Fail", r.fail ? 1 : 0);
    Put(kReport, "Mail Sendtime", ClockText(r.mailSendTime));
    Put(kReport, "SEND_SMS", r.sendSms ? 1 : 0);
    Put(kReport, "SEND_FAX", r.sendFax ? 1 : 0);
    Put(kReport, "SMS_Center", FieldText(r.smsCenter));
    Put(kReport, "Phone_No", FieldText(r.phoneNo));
    Put(kReport, "Fax", FieldText(r.fax));
    Put(kReport, "SMTP Server", FieldText(r.smtpServer));
    Put(kReport, "Mail From", FieldText(r.mailFrom));
    Put(kReport, "UserName", FieldText(r.userName));
    Put(kReport, "Password", FieldText(r.password));
    Put(kReport, "SMS_COMM", static_cast<int>(r.smsComPort));
    Put(kReport, "FAX_COMM", static_cast<int>(r.faxComPort));
    for (int i = 0; i < 3; ++i)
        Put(kReport, Format("Email%d", i + 1), FieldText(r.email[i]));
}

void CDocSettings::SaveGraphInverters()
{
    Scope scope(*this);
    for (int n = 1; n <= kGraphSlots; ++n) {
        const GraphInverter& slot = m_doc.graphInverters[n - 1];
        std::string_view serial = FieldText(slot.serial);
        Put(kGraph, Format("Inverter %d serno", n), serial);
        Put(kGraph, Format("Inverter %d chn%d", n, 1), serial.empty() ? -1 : slot.channel1);
        Put(kGraph, Format("Inverter %d chn%d", n, 2), serial.empty() ? -1 : slot.channel2);
    }
}

void CDocSettings::SaveInverterGroups()
{
    Scope scope(*this);
    for (int n = 1; n <= kMaxGroups; ++n) {
        if (n > m_doc.groupCount) {
            Put(kGroup, Format("Group %d name", n), "");
            continue;
        }
        const InvGroup& g = m_doc.groups[n - 1];
        Put(kGroup, Format("Group %d name", n), FieldText(g.name));
        for (int m = 1; m <= 12; ++m)
            Put(kGroup, Format("Group %d inv%d", n, m),
                m <= g.memberCount ? FieldText(g.members[m - 1]) : std::string_view());
        for (int c = 1; c <= 5; ++c)
            Put(kGroup, Format("Group %d chn%d", n, c),
                c <= g.channelCount ? std::to_string(g.channels[c - 1]) : std::string());
    }
}

void CDocSettings::SavePVOutputSettings()
{
    Scope scope(*this);
    Put(kPVOutput, "pvoutputkey", FieldText(m_doc.pvOutput.key));
    Put(kPVOutput, "pvoutputsid", FieldText(m_doc.pvOutput.sid));
    Put(kPVOutput, "Enable", static_cast<int>(m_doc.pvOutput.enable));
    Put(kPVOutput, "StatusInterval", static_cast<int>(m_doc.pvOutput.statusInterval));
}

void CDocSettings::LoadDeviceSettings(InvRecord* inv)
{
    if (!inv)
        return;
    Scope scope(*this);
    const std::string name = DeviceSection(*inv);
    const Section section = Section::OfDevice(name);
    for (auto& c : inv->overviewChannels)
        c = 255;
    int total = GetInt(section, "OverView Total", kMissing);
    if (total == kMissing) {
        static const uint8_t defaults[5] = {4, 2, 10, 8, 6};
        inv->overviewChannelCount = 5;
        Put(section, "OverView Total", 5);
        for (int k = 1; k <= 5; ++k) {
            inv->overviewChannels[k - 1] = defaults[k - 1];
            Put(section, Format("Overview Channel %d", k), defaults[k - 1]);
        }
    } else {
        inv->overviewChannelCount = static_cast<unsigned>(total) > 5 ? 5 : total;
        for (int k = 1; k <= inv->overviewChannelCount; ++k) {
            int v = ReadWithSentinel(section, Format("Overview Channel %d", k), k - 1, true);
            inv->overviewChannels[k - 1] = OverviewChannel(v);
        }
    }
    // Channel 4 goes first.
    for (int k = 1; k < inv->overviewChannelCount; ++k) {
        if (inv->overviewChannels[k] == 4) {
            std::swap(inv->overviewChannels[0], inv->overviewChannels[k]);
            break;
        }
    }
    std::string alias = GetString(section, "Alias Name");
    if (!alias.empty())
        platform::CopyLegacyField(inv->alias, alias);
}

void CDocSettings::LoadRegisteredDevice(InvRecord* inv)
{
    Scope scope(*this);
    scope.deferMs = m_doc.timing.settingsBurst;
    LoadDeviceSettings(inv);
}

void CDocSettings::SaveDeviceSettings(const InvRecord* inv)
{
    if (!inv)
        return;
    Scope scope(*this);
    // The fields are taken under the lock (a worker may be filling the
    // record); the file is written without it.
    std::string name, alias;
    uint8_t channels[5];
    int count;
    {
        auto lock = m_doc.Lock();
        name = DeviceSection(*inv);
        alias = FieldText(inv->alias);
        std::memcpy(channels, inv->overviewChannels, sizeof channels);
        count = inv->overviewChannelCount < 0 ? 0 : inv->overviewChannelCount > 5 ? 5 : inv->overviewChannelCount;
    }
    const Section section = Section::OfDevice(name);
    Put(section, "OverView Total", count);
    for (int k = 1; k <= 5; ++k)
        Put(section, Format("Overview Channel %d", k), k <= count ? channels[k - 1] : -1);
    Put(section, "Alias Name", alias);
}

void CDocSettings::SaveAllDeviceSettings()
{
    Scope scope(*this);
    for (int i = 0; i < m_doc.GetShared(m_doc.inverterCount); ++i)
        SaveDeviceSettings(&m_doc.inverters[i]);
}

void CDocSettings::LoadDluAlias(DluRecord* dlu)
{
    if (!dlu)
        return;
    std::string alias = GetString(Section::OfDevice(DeviceSection(*dlu)), "Alias Name");
    if (!alias.empty())
        platform::CopyLegacyField(dlu->alias, alias);
}

void CDocSettings::SaveDluAlias(const DluRecord* dlu)
{
    if (!dlu)
        return;
    // Taken under the lock (a worker may be logging the DLU in), written without it.
    std::string name, alias;
    {
        auto lock = m_doc.Lock();
        name = DeviceSection(*dlu);
        alias = FieldText(dlu->alias);
    }
    Put(Section::OfDevice(name), "Alias Name", alias);
}
