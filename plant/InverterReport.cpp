#include "plant/InverterReport.h"

#include <algorithm>
#include <array>

#include "lang/LangTables.h"
#include "lang/LangText.h"
#include "plant/DataItems.h"
#include "plant/PlantStore.h"
#include "plant/SampleRecorder.h"
#include "platform/Shared.h"
#include "platform/Text.h"

namespace {

using namespace lang::report;

// The head names its encoding: the page is UTF-8 like every text the program writes.
constexpr const char* kHead = "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
                              "<title>%s</title>\n</head>\n\n<body>\n\n";
constexpr const char* kHeading = "<p align=\"center\"><b><font size=\"6\">%s</font></b>&nbsp;&nbsp;&nbsp;"
                                 "<font size=\"2\">%4d/%02d/%02d %02d:%02d:%02d</font></p>\n";
constexpr const char* kPageEnd = "</body>\n</html>\n";
constexpr const char* kTableStart = "<table border=\"1\" width=\"697\">\n<tr>"
                                    "<td width=\"83\" bgcolor=\"#CCFFFF\">\n<p>&nbsp;</p></td>\n";
constexpr const char* kValueHeadingCell =
    "<td width=\"157\" bgcolor=\"#CCFFFF\"><p><font color=\"#0000FF\"><b>%s</b></font></p></td>\n";
constexpr const char* kDescriptionHeadingCell =
    "<td width=\"237\" bgcolor=\"#CCFFFF\"><p><b><font color=\"#0000FF\">%s</font></b>&nbsp;</p></td></tr>\n";
constexpr const char* kLabelCell =
    "<tr><td width=\"83\" bgcolor=\"#CCFFFF\"><p><font color=\"#0000FF\"><b>%s</b></font></p></td>\n";
constexpr const char* kValueCell = "<td width=\"157\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">%s</font></p></td>\n";
constexpr const char* kModeCell = "<td width=\"157\" bgcolor=\"%s\"><p><font color=\"#000000\">%s</font></p></td>\n";
constexpr const char* kDescriptionCell =
    "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">%s</font></p></td></tr>\n";
// The error label's cell is left open; the wide error cell follows it.
constexpr const char* kErrorLabelCell =
    "<tr><td width=\"83\" bgcolor=\"#CCFFFF\"><p><font color=\"#0000FF\"><b>%s</b></font></p>\n";
constexpr const char* kErrorCell =
    "<td width=\"394\" bgcolor=\"#EFEFEF\" colspan=\"2\">%s</td></tr></table><p></p>\n";

// Status colours of the modes Wait, Normal, Fault and Permanent Fault.
constexpr const char* kModeColours[] = {"#BCBCBC", "#00F000", "#F0F000", "#FF0000"};
constexpr const char* kGrey = "#BCBCBC";

std::string ValueCell(const std::string& text) { return platform::Format(kValueCell, text.c_str()); }

// A name typed by the user or sent by a device, made safe inside the page.
std::string EscapeHtml(std::string_view text)
{
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch; break;
        }
    }
    return out;
}

// "%d.%1d" of tenths, with the sign in front of a negative value.
std::string Tenths(int32_t value)
{
    const int64_t v = value;
    const int64_t magnitude = v < 0 ? -v : v;
    return platform::Format("%s%lld.%lld", v < 0 ? "-" : "", static_cast<long long>(magnitude / 10),
                            static_cast<long long>(magnitude % 10));
}

int32_t StringPower(uint16_t voltage, uint16_t current)
{
    return static_cast<int32_t>(int64_t{voltage} * current / 10);
}

} // namespace

std::string FormatTripleValue(int32_t a, int32_t b, int32_t c, int32_t scale)
{
    if (scale != 10 && scale != 0)
        return {};
    std::string out;
    for (int32_t value : {a, b, c}) {
        if (!out.empty())
            out += '/';
        if (value == 0)
            out += "NA";
        else
            out += scale == 10 ? Tenths(value) : std::to_string(value);
    }
    return out;
}

CInverterReport::CInverterReport(int32_t kind, int language)
    : m_kind(kind == kWarning || kind == kFault ? static_cast<Kind>(kind) : kRoutine), m_language(language)
{
}

std::vector<CInverterReport::Entry> CInverterReport::Collect(CPlantStore& doc, int32_t kind)
{
    std::vector<Entry> entries;
    std::vector<const InvRecord*> peakOf;  // null for a three-phase inverter
    {
        auto lock = doc.Lock();
        const int count = std::clamp(doc.inverterCount, 0, kMaxInverters);
        for (int i = 0; i < count; ++i) {
            InvRecord& inv = doc.inverters[i];
            if ((kind == kWarning && inv.reportMark != 2) || (kind == kFault && inv.reportMark != 3))
                continue;
            inv.reportMark = 1;
            const InvSample& newest = inv.samples[CPlantStore::NewestRingIndex(inv.writeIndex)];
            Entry e;
            const std::string_view alias = platform::FieldText(inv.alias);
            e.name = std::string(alias.empty() ? platform::FieldText(inv.serial) : alias);
            e.linkState = platform::LoadShared(inv.linkState);
            e.threePhase = platform::LoadShared(inv.threePhase) == 1;
            e.ETotal = newest.ETotal;
            e.hTotal = newest.hTotal;
            e.mode = newest.mode;
            e.pendingErrorWord = inv.pendingErrorWord;
            entries.push_back(std::move(e));
            peakOf.push_back(entries.back().threePhase ? nullptr : &inv);
        }
    }
    // The daily peak reads the history files under their own lock. The
    // recorder keeps nothing of its own beside the store it is given.
    CSampleRecorder recorder(doc);
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (peakOf[k])
            recorder.GetDailyPeak(peakOf[k], &entries[k].peak);
    return entries;
}

std::string CInverterReport::Text(int text) const
{
    return GetReportText(text, m_language);
}

std::string CInverterReport::Page(CTime now, const std::vector<Entry>& entries) const
{
    std::string page;
    if (m_language != kLangItalian) {
        static constexpr lang::report::Text kTitles[] = {kTitleRoutine, kTitleWarning, kTitleFault};
        page += platform::Format(kHead, Text(kHeadTitle).c_str());
        page += platform::Format(kHeading, Text(kTitles[m_kind]).c_str(), now.GetYear(), now.GetMonth(),
                                 now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond());
    }
    for (const Entry& entry : entries)
        AppendTable(page, entry);
    page += kPageEnd;
    return page;
}

void CInverterReport::AppendRow(std::string& page, int label, const std::string& valueCell, int description) const
{
    page += platform::Format(kLabelCell, Text(label).c_str());
    page += valueCell;
    page += platform::Format(kDescriptionCell, Text(description).c_str());
}

void CInverterReport::AppendTable(std::string& page, const Entry& e) const
{
    const HistRecord& p = e.peak;
    const bool offline = e.linkState == kLinkOffline;
    // Today's maxima of an offline inverter are not shown in the routine report.
    const bool na = offline && m_kind == kRoutine;
    auto peakCell = [na](const std::string& text) { return ValueCell(na ? "NA" : text); };

    page += kTableStart;
    page += platform::Format(kValueHeadingCell, Text(kValueHeading).c_str());
    page += platform::Format(kDescriptionHeadingCell, Text(kDescriptionHeading).c_str());

    AppendRow(page, kLabelAlias, ValueCell(EscapeHtml(e.name)), kDescAlias);
    AppendRow(page, kLabelTemperature, peakCell(CDataItems::FormatValue(kItemTemperature, p.temperature)),
              kDescTemperature);
    AppendRow(page, kLabelVpv, peakCell(FormatTripleValue(p.Vpv1, p.Vpv2, p.Vpv3, 10)), kDescVpv);
    AppendRow(page, kLabelIpv, peakCell(FormatTripleValue(p.Ipv1, p.Ipv2, p.Ipv3, 10)), kDescIpv);
    AppendRow(page, kLabelPpv,
              peakCell(FormatTripleValue(StringPower(p.Vpv1, p.Ipv1), StringPower(p.Vpv2, p.Ipv2),
                                         StringPower(p.Vpv3, p.Ipv3), 10)),
              kDescPpv);
    if (e.threePhase) {
        AppendRow(page, kLabelIac3P, peakCell(FormatTripleValue(p.IacL[0], p.IacL[1], p.IacL[2], 10)), kDescIac);
        AppendRow(page, kLabelVac3P, peakCell(FormatTripleValue(p.VacL[0], p.VacL[1], p.VacL[2], 10)), kDescVac);
    } else {
        AppendRow(page, kLabelIac, peakCell(platform::Format("%3d.%1d", p.Iac / 10, p.Iac % 10)), kDescIac);
        AppendRow(page, kLabelVac, peakCell(platform::Format("%3d.%1d", p.Vac / 10, p.Vac % 10)), kDescVac);
    }
    AppendRow(page, kLabelFac, peakCell(platform::Format("%3d.%02d", p.Fac / 100, p.Fac % 100)), kDescFac);
    AppendRow(page, kLabelPac, peakCell(platform::Format("%6d", p.Pac)), kDescPac);
    // A three-phase inverter has no impedance reading.
    const std::string zac = platform::Format("%6d", static_cast<uint16_t>(p.warningCode));
    AppendRow(page, kLabelZac, e.threePhase ? ValueCell("NA") : peakCell(zac), kDescZac);
    AppendRow(page, kLabelETotal, ValueCell(platform::Format("%6u.%1u", e.ETotal / 10, e.ETotal % 10)), kDescETotal);
    AppendRow(page, kLabelEToday,
              ValueCell(platform::Format("%6u.%1u%1u", p.EToday / 100, p.EToday / 10 % 10, p.EToday % 10)),
              kDescEToday);
    AppendRow(page, kLabelHTotal, ValueCell(platform::Format("%6u", e.hTotal)), kDescHTotal);

    // The colour follows the newest sample's mode, as the text does.
    std::string modeCell;
    if (offline)
        modeCell = platform::Format(kModeCell, kGrey, GetLangStr_Disconnect(m_language).c_str());
    else
        modeCell = platform::Format(kModeCell, e.mode < std::size(kModeColours) ? kModeColours[e.mode] : kGrey,
                                    GetInvModeText(e.mode, m_language).c_str());
    AppendRow(page, kLabelMode, modeCell, kDescMode);

    page += platform::Format(kErrorLabelCell, Text(kLabelError).c_str());
    const std::string error = offline ? std::string() : CDataItems::GetErrorText(e.pendingErrorWord, m_language);
    page += platform::Format(kErrorCell, error.empty() ? "&nbsp;" : error.c_str());
}
