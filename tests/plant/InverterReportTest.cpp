#include "plant/InverterReport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plant/CorvantaDoc.h"
#include "platform/Text.h"

namespace {

struct SampleValues {
    uint16_t mode = kModeNormal;
    uint32_t ETotal = 123456;
    uint32_t hTotal = 789;
    uint32_t EToday = 1234;
};

// Adds an inverter whose newest sample carries the given values and a set of
// maxima that every single-phase row shows.
InvRecord& AddInverter(CCorvantaDoc& doc, const char* serial, const char* alias, uint8_t link, bool threePhase,
                       const SampleValues& values = {})
{
    InvRecord* inv = doc.FindOrAddDevice(serial);
    auto lock = doc.Lock();
    platform::CopyField(inv->serial, serial);
    platform::CopyField(inv->alias, alias);
    inv->linkState = link;
    inv->threePhase = threePhase ? 1 : 0;
    InvSample& s = inv->samples[0];
    s.time = CTime::GetCurrentTime();
    s.temperature = 453;
    s.Vpv1 = 3512;
    s.Vpv2 = 0;
    s.Vpv3 = 2980;
    s.Ipv1 = 52;
    s.Ipv2 = 0;
    s.Ipv3 = 31;
    s.Iac = 52;
    s.Vac = 2301;
    s.Fac = 5001;
    s.Pac = 1234;
    s.warningCode = 3;
    s.mode = values.mode;
    s.ETotal = values.ETotal;
    s.hTotal = values.hTotal;
    s.EToday = values.EToday;
    inv->sampleCount = 1;
    inv->writeIndex = 1;
    return *inv;
}

std::string PageOf(CCorvantaDoc& doc, int32_t kind, int language)
{
    const auto entries = CInverterReport::Collect(doc, kind);
    return CInverterReport(kind, language).Page(CTime(2026, 6, 1, 8, 9, 10), entries);
}

// The table rows of one label, value cell included.
std::string Row(const std::string& label, const std::string& value)
{
    return "<tr><td width=\"83\" bgcolor=\"#CCFFFF\"><p><font color=\"#0000FF\"><b>" + label +
           "</b></font></p></td>\n<td width=\"157\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">" + value +
           "</font></p></td>\n";
}

std::string ModeCell(const std::string& colour, const std::string& text)
{
    return "<td width=\"157\" bgcolor=\"" + colour + "\"><p><font color=\"#000000\">" + text + "</font></p></td>\n";
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(InverterReport, FormatTripleValue)
{
    struct Case {
        int32_t a, b, c, scale;
        const char* text;
    } cases[] = {
        {3512, 0, 2980, 10, "351.2/NA/298.0"},
        {0, 0, 0, 10, "NA/NA/NA"},
        {5, 10, 65535, 10, "0.5/1.0/6553.5"},
        {-15, 1, 2, 10, "-1.5/0.1/0.2"},
        {3512, 0, 2980, 0, "3512/NA/2980"},
        {0, 7, 0, 0, "NA/7/NA"},
        {3512, 0, 2980, 1, ""},
        {3512, 0, 2980, 100, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTripleValue(c.a, c.b, c.c, c.scale), c.text) << c.a << " " << c.scale;
}

TEST(InverterReport, OfflineSinglePhaseInRoutineReport)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    InvRecord& inv = AddInverter(*doc, "S1", "", kLinkOffline, false);
    inv.pendingErrorWord = 1u << 9;  // not shown while offline

    const std::string expected =
        "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
        "<title>Inverter Report</title>\n</head>\n\n<body>\n\n"
        "<p align=\"center\"><b><font size=\"6\">Inverter Routine Report</font></b>&nbsp;&nbsp;&nbsp;"
        "<font size=\"2\">2026/06/01 08:09:10</font></p>\n"
        "<table border=\"1\" width=\"697\">\n<tr><td width=\"83\" bgcolor=\"#CCFFFF\">\n<p>&nbsp;</p></td>\n"
        "<td width=\"157\" bgcolor=\"#CCFFFF\"><p><font color=\"#0000FF\"><b>Value</b></font></p></td>\n"
        "<td width=\"237\" bgcolor=\"#CCFFFF\"><p><b><font color=\"#0000FF\">Description</font></b>&nbsp;</p></td></tr>\n"
        + Row("Alias Name", "S1") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">Inverter alias name or serial number</font></p></td></tr>\n"
        + Row("Temperature (Max)", "NA") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\"><sup>o</sup>C: Inverter internal temperature</font></p></td></tr>\n"
        + Row("Vpv1/2/3 (Max)", "NA") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">V : PV voltage</font></p></td></tr>\n"
        + Row("Ipv1/2/3 (Max)", "NA") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">A : PV current</font></p></td></tr>\n"
        + Row("Ppv1/2/3 (Max)", "NA") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">W : PV Power</font></p></td></tr>\n"
        + Row("Iac (Max)", "NA") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">A : Current to grid</font></p></td></tr>\n"
        + Row("Vac (Max)", "NA") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">V : Grid voltage</font></p></td></tr>\n"
        + Row("Fac (Max)", "NA") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">Hz : Grid frequency</font></p></td></tr>\n"
        + Row("Pac (Max)", "NA") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">W : Power to grid</font></p></td></tr>\n"
        + Row("Zac (Max)", "NA") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">mOhm : Grid impedance</font></p></td></tr>\n"
        + Row("E-Total", " 12345.6") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">kWh : Total energy to grid</font></p></td></tr>\n"
        + Row("E-Today", "    12.34") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">kWh : Today's energy to grid</font></p></td></tr>\n"
        + Row("h-Total", "   789") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">Hr : Total Operation hours</font></p></td></tr>\n"
        "<tr><td width=\"83\" bgcolor=\"#CCFFFF\"><p><font color=\"#0000FF\"><b>Mode</b></font></p></td>\n"
        + ModeCell("#BCBCBC", "Disconnect") +
        "<td width=\"237\" bgcolor=\"#EFEFEF\"><p><font color=\"#000000\">Operation Mode</font></p></td></tr>\n"
        "<tr><td width=\"83\" bgcolor=\"#CCFFFF\"><p><font color=\"#0000FF\"><b>Error</b></font></p>\n"
        "<td width=\"394\" bgcolor=\"#EFEFEF\" colspan=\"2\">&nbsp;</td></tr></table><p></p>\n"
        "</body>\n</html>\n";
    EXPECT_EQ(PageOf(*doc, CInverterReport::kRoutine, kLangEnglish), expected);
}

TEST(InverterReport, OnlineInvertersShowTheirMaximaModeAndError)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    InvRecord& single = AddInverter(*doc, "S1", "Roof <A&B>", kLinkOnline, false, {.mode = kModeFault});
    single.pendingErrorWord = (1u << 9) | (1u << 13);
    AddInverter(*doc, "T1", "", kLinkOnline, true, {.mode = kModePermanentFault});
    const std::string page = PageOf(*doc, CInverterReport::kRoutine, kLangEnglish);
    ASSERT_EQ(Count(page, "<table"), 2u);
    const std::string first = page.substr(0, page.find("<table", page.find("<table") + 1));
    const std::string second = page.substr(first.size());

    for (const std::string& row : {Row("Alias Name", "Roof &lt;A&amp;B&gt;"), Row("Temperature (Max)", " 45.3"),
                                   Row("Vpv1/2/3 (Max)", "351.2/NA/298.0"), Row("Ipv1/2/3 (Max)", "5.2/NA/3.1"),
                                   Row("Ppv1/2/3 (Max)", "1826.2/NA/923.8"), Row("Iac (Max)", "  5.2"),
                                   Row("Vac (Max)", "230.1"), Row("Fac (Max)", " 50.01"),
                                   Row("Pac (Max)", "  1234"), Row("Zac (Max)", "     3")})
        EXPECT_NE(first.find(row), std::string::npos) << row;
    // Fault on its colour although the record's last fault mode never left its start value.
    EXPECT_EQ(single.lastFaultMode, 0xFFFF);
    EXPECT_NE(first.find(ModeCell("#F0F000", "Fault")), std::string::npos);
    EXPECT_NE(first.find("colspan=\"2\">Utility Loss</td></tr></table>"), std::string::npos);

    // A three-phase inverter has no daily maxima.
    for (const std::string& row : {Row("Vpv1/2/3 (Max)", "NA/NA/NA"), Row("Ipv1/2/3 (Max)", "NA/NA/NA"),
                                   Row("Ppv1/2/3 (Max)", "NA/NA/NA"), Row("Iac1/2/3 (Max)", "NA/NA/NA"),
                                   Row("Vac1/2/3 (Max)", "NA/NA/NA"), Row("Zac (Max)", "NA"),
                                   Row("Alias Name", "T1"), Row("E-Total", " 12345.6"), Row("E-Today", "     0.00")})
        EXPECT_NE(second.find(row), std::string::npos) << row;
    EXPECT_EQ(second.find("Iac (Max)"), std::string::npos);
    EXPECT_NE(second.find(ModeCell("#FF0000", "Permanent Fault")), std::string::npos);
    EXPECT_NE(second.find("colspan=\"2\">&nbsp;</td>"), std::string::npos);
}

TEST(InverterReport, ModeColourFollowsTheNewestSample)
{
    struct Case {
        uint16_t mode;
        const char* cell;
    } cases[] = {
        {kModeWait, "bgcolor=\"#BCBCBC\"><p><font color=\"#000000\">Wait<"},
        {kModeNormal, "bgcolor=\"#00F000\"><p><font color=\"#000000\">Normal<"},
        {kModeFault, "bgcolor=\"#F0F000\"><p><font color=\"#000000\">Fault<"},
        {kModePermanentFault, "bgcolor=\"#FF0000\"><p><font color=\"#000000\">Permanent Fault<"},
        {7, "bgcolor=\"#BCBCBC\"><p><font color=\"#000000\"><"},
    };
    for (const Case& c : cases) {
        auto doc = std::make_unique<CCorvantaDoc>();
        InvRecord& inv = AddInverter(*doc, "S1", "", kLinkOnline, false, {.mode = c.mode});
        inv.lastFaultMode = kModeFault;  // an older fault must not colour the cell
        EXPECT_NE(PageOf(*doc, CInverterReport::kRoutine, kLangEnglish).find(c.cell), std::string::npos) << c.mode;
    }
}

TEST(InverterReport, WarningAndFaultReportsListOnlyTheirMarks)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    InvRecord* invs[4];
    const uint16_t marks[4] = {0, 2, 3, 2};
    for (int i = 0; i < 4; ++i) {
        const std::string serial = "S" + std::to_string(i);
        invs[i] = &AddInverter(*doc, serial.c_str(), "", kLinkOffline, false);
        invs[i]->reportMark = marks[i];
    }

    std::string page = PageOf(*doc, CInverterReport::kWarning, kLangEnglish);
    EXPECT_EQ(Count(page, "<table"), 2u);
    EXPECT_NE(page.find(Row("Alias Name", "S1")), std::string::npos);
    EXPECT_NE(page.find(Row("Alias Name", "S3")), std::string::npos);
    EXPECT_NE(page.find("Inverter Warnning Report"), std::string::npos);
    // Outside the routine report an offline inverter keeps its values.
    EXPECT_NE(page.find(Row("Vpv1/2/3 (Max)", "351.2/NA/298.0")), std::string::npos);
    EXPECT_EQ(invs[0]->reportMark, 0);
    EXPECT_EQ(invs[1]->reportMark, 1);
    EXPECT_EQ(invs[2]->reportMark, 3);
    EXPECT_EQ(invs[3]->reportMark, 1);

    page = PageOf(*doc, CInverterReport::kFault, kLangEnglish);
    EXPECT_EQ(Count(page, "<table"), 1u);
    EXPECT_NE(page.find(Row("Alias Name", "S2")), std::string::npos);
    EXPECT_NE(page.find("Inverter Fault Report"), std::string::npos);
    EXPECT_EQ(invs[2]->reportMark, 1);

    EXPECT_EQ(Count(PageOf(*doc, CInverterReport::kWarning, kLangEnglish), "<table"), 0u);
    EXPECT_EQ(Count(PageOf(*doc, CInverterReport::kRoutine, kLangEnglish), "<table"), 4u);
    EXPECT_EQ(invs[0]->reportMark, 1);
}

TEST(InverterReport, LanguagesOfHeadHeadingAndRows)
{
    struct Case {
        int language;
        const char* head;  // empty: no head and no heading
        const char* heading;
        std::vector<std::string> parts;
        std::vector<std::string> absent;
    } cases[] = {
        {kLangChinese, "<title>逆变器报告</title>", "逆变器错误报告",
         {Row("逆变器别名", "S1"), Row("Ppv1/2/3 (Max)", "1826.2/NA/923.8"), "<b>值</b>", "说明</font>",
          ModeCell("#BCBCBC", "已断开"), "<sup>o</sup>C：逆变器内部温度", "<b>错误</b>"},
         {}},
        {kLangGerman, "<title>Inverter Report</title>", "WR Fehlerbericht",
         {Row("Temperatur (Max)", " 45.3"), "<b>Fehlermeldung</b>", "V : Netzspg."},
         {}},
        {kLangFrench, "<title>Rap.  onduleur</title>", "Par. défaut onduleur",
         {"<b>Valeur</b>", "kWh  : E jour réseau"},
         {}},
        {kLangSpanish, "<title>Aviso inversor</title>", "Aviso fallo inversor",
         {"Descripción", "V: tensiónred", "<b>Modo</b>"},
         {}},
        // Italian: no head or heading, and the English texts where it has none.
        {kLangItalian, "", "",
         {Row("Alias Name", "S1"), Row("Ppv1/2/3 (Max)", "1826.2/NA/923.8"), Row("Iac (Max)", "  5.2"),
          Row("Zac (Max)", "     3"), "<b>Value</b>", "V : Grid voltage", "<b>Error</b>"},
         {"<b></b>", "<p><font color=\"#000000\"></font></p></td></tr>\n", "<html>", "Report"}},
    };
    for (const Case& c : cases) {
        auto doc = std::make_unique<CCorvantaDoc>();
        AddInverter(*doc, "S1", "", kLinkOffline, false).reportMark = 3;
        const std::string page = PageOf(*doc, CInverterReport::kFault, c.language);
        if (*c.head) {
            EXPECT_NE(page.find(c.head), std::string::npos) << c.language;
            EXPECT_NE(page.find(std::string("<font size=\"6\">") + c.heading + "</font>"), std::string::npos)
                << c.language;
        } else {
            EXPECT_EQ(page.rfind("<table border=\"1\" width=\"697\">\n", 0), 0u) << c.language;
        }
        for (const std::string& part : c.parts)
            EXPECT_NE(page.find(part), std::string::npos) << c.language << ": " << part;
        for (const std::string& part : c.absent)
            EXPECT_EQ(page.find(part), std::string::npos) << c.language << ": " << part;
    }
}

TEST(InverterReport, EveryInverterOfAFullDocumentIsOnThePage)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    for (int i = 0; i < kMaxInverters; ++i) {
        const std::string serial = "SN" + std::to_string(i);
        AddInverter(*doc, serial.c_str(), "", i % 2 ? kLinkOnline : kLinkOffline, i % 3 == 0);
    }
    doc->BuildInverterReport(CInverterReport::kRoutine);
    const std::string& page = doc->reportBuffer;
    EXPECT_GT(page.size(), static_cast<std::size_t>(kReportBufferSize));
    EXPECT_EQ(Count(page, "<table"), static_cast<std::size_t>(kMaxInverters));
    EXPECT_NE(page.find(Row("Alias Name", "SN511")), std::string::npos);
    EXPECT_TRUE(page.ends_with("</table><p></p>\n</body>\n</html>\n"));
}

} // namespace
