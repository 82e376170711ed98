// Melrix.ini written by others, through the document's loaders and savers:
// load, save and load again give the same settings; saving twice leaves the
// file as it was, and so does the next load (the file never grows).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/support/SettingsWorkDir.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"

using platform::FieldText;
using platform::Format;

namespace {

constexpr int kMissing = 9999;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::string Clock(CTime t)
{
    return Format("%02d:%02d", t.GetHour(), t.GetMinute());
}

std::string Text(std::string_view s)
{
    return "<" + std::string(s) + ">";
}

// Every setting the loaders fill, as the savers store it.
std::string Settings(const CCorvantaDoc& doc)
{
    std::string out = Format("lang %d bg", doc.language) + Text(doc.overviewBackground);
    for (int i = 0; i < doc.tcpLinkCount; ++i)
        out += Format(" tcp %u:%u", doc.tcpLinks[i].ip, doc.tcpLinks[i].port);
    for (int i = 0; i < doc.comChannelCount; ++i) {
        const ComChannel& c = doc.comChannels[i];
        if (c.portNo)
            out += Format(" com %u %u %u %u %u %u %u", c.portNo, c.baudRate, c.dataBits, c.parity, c.stopBits,
                          c.direct, c.enabled);
    }
    const RecordSettings& r = doc.recordSettings;
    out += Format(" data %u %u ", r.requestInterval, r.recordMode) + Clock(r.startTime) + Clock(r.stopTime) + " " +
           Format("%u %u %u %u", r.dailyInterval, r.weeklyInterval, r.monthlyInterval, r.yearlyInterval);
    for (const GraphInverter& g : doc.graphInverters)
        out += " graph" + Text(FieldText(g.serial)) + Format("%d %d", g.channel1, g.channel2);
    const ReportConfig& p = doc.report;
    out += Format(" report %d %d %d ", p.routine != 0, p.warn != 0, p.fail != 0) + Clock(p.mailSendTime) +
           Format(" %d %d %u %u", p.sendSms != 0, p.sendFax != 0, p.smsComPort, p.faxComPort);
    for (std::string_view s : {FieldText(p.smsCenter), FieldText(p.phoneNo), FieldText(p.fax), FieldText(p.email[0]),
                               FieldText(p.email[1]), FieldText(p.email[2]), FieldText(p.smtpServer),
                               FieldText(p.mailFrom), FieldText(p.userName), FieldText(p.password)})
        out += Text(s);
    for (int i = 0; i < doc.groupCount; ++i) {
        const InvGroup& g = doc.groups[i];
        out += " group" + Text(FieldText(g.name));
        for (int m = 0; m < g.memberCount; ++m)
            out += Text(FieldText(g.members[m]));
        for (int c = 0; c < g.channelCount; ++c)
            out += Format(" %d", g.channels[c]);
    }
    const PVOutputConfig& v = doc.pvOutput;
    out += " pv" + Text(FieldText(v.url)) + Text(FieldText(v.key)) + Text(FieldText(v.sid)) +
           Format("%u %u", v.enable, v.statusInterval);
    return out;
}

std::string Device(const InvRecord& inv)
{
    std::string out = Format("%d", inv.overviewChannelCount);
    for (uint8_t c : inv.overviewChannels)
        out += Format(" %u", c);
    return out + Text(FieldText(inv.alias));
}

void Load(CCorvantaDoc& doc)
{
    // The loaders count links and channels from an empty document.
    doc.tcpLinkCount = 0;
    doc.comChannelCount = 0;
    doc.LoadSettings();
}

void SaveAll(CCorvantaDoc& doc, const InvRecord& inv, const DluRecord& dlu)
{
    doc.SetLanguage(doc.language);
    doc.SetBackgroundImage(doc.overviewBackground);
    doc.SaveTcpSettings();
    doc.SaveComSettings();
    doc.SaveDataSettings();
    doc.SaveReportSettings();
    doc.SaveGraphInverters();
    doc.SaveInverterGroups();
    doc.SavePVOutputSettings();
    doc.SaveDeviceSettings(&inv);
    doc.SaveDluAlias(&dlu);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SettingsWorkDir here;
    static std::unique_ptr<CCorvantaDoc> doc = std::make_unique<CCorvantaDoc>();
    // A device's model and serial come first, 16 bytes each, as a device
    // sends them; the rest is Melrix.ini.
    if (size < 32)
        return 0;
    auto record = std::make_unique<InvRecord>();
    InvRecord& inv = *record;
    NormalizeSerial(inv.model, data, 16);
    NormalizeSerial(inv.serial, data + 16, 16);
    DluRecord dlu{};
    std::memcpy(dlu.model, inv.model, 16);
    std::memcpy(dlu.serial, inv.serial, 16);
    SettingsWorkDir::Write("Melrix.ini", std::string_view(reinterpret_cast<const char*>(data + 32), size - 32));
    std::remove("corvanta.log");

    Load(*doc);
    doc->LoadDeviceSettings(&inv);
    doc->LoadDluAlias(&dlu);
    // A 16-bit interval whose low bits read as the "missing" mark is given
    // its default by the next load: the format has no way to keep it.
    const RecordSettings& r = doc->recordSettings;
    if (r.dailyInterval == kMissing || r.weeklyInterval == kMissing || r.monthlyInterval == kMissing)
        return 0;
    const std::string settings = Settings(*doc);
    const std::string device = Device(inv);
    const std::string dluAlias(FieldText(dlu.alias));

    SaveAll(*doc, inv, dlu);
    const std::string saved = SettingsWorkDir::Read("Melrix.ini");
    SaveAll(*doc, inv, dlu);
    Check(SettingsWorkDir::Read("Melrix.ini") == saved);

    Load(*doc);
    auto again = std::make_unique<InvRecord>();
    std::memcpy(again->model, inv.model, 16);
    std::memcpy(again->serial, inv.serial, 16);
    doc->LoadDeviceSettings(again.get());
    DluRecord dluAgain{};
    std::memcpy(dluAgain.model, dlu.model, 16);
    std::memcpy(dluAgain.serial, dlu.serial, 16);
    doc->LoadDluAlias(&dluAgain);
    Check(Settings(*doc) == settings);
    Check(Device(*again) == device);
    Check(FieldText(dluAgain.alias) == dluAlias);
    Check(SettingsWorkDir::Read("Melrix.ini") == saved);
    return 0;
}
