#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "plant/CorvantaDoc.h"
#include "plant/WorkerRuntime.h"
#include "plant/comm/DSProto.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "tests/plant/store/StoreTestSupport.h"
#include "tests/sim/DluSim.h"
#include "tests/support/TempDir.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

std::unique_ptr<CCorvantaDoc> Load(const std::string& ini)
{
    WriteFile("Melrix.ini", ini);
    return std::make_unique<CCorvantaDoc>();
}

std::string Value(const char* section, const std::string& key)
{
    platform::IniFile ini("Melrix.ini");
    return ini.HasKey(section, key) ? ini.GetString(section, key) : "<none>";
}

InvRecord* AddInverter(CCorvantaDoc& doc, const char* model, const char* serial)
{
    InvRecord* inv = doc.FindOrAddDevice(serial);
    platform::CopyField(inv->model, model);
    platform::CopyField(inv->serial, serial);
    return inv;
}

TEST(Settings, ComSectionsAreCompletedAndWrittenByEntry)
{
    auto doc = Load("[Com1]\nport no=3\n[Com3]\nport no=0\nEnable=1\n"
                    "[Com4]\nport no=7\nBaud Rate=19200\nEnable=1\nDirect=0\n");
    EXPECT_EQ(doc->comChannelCount, 16);
    EXPECT_EQ(doc->comChannels[0].portNo, 3u);
    EXPECT_EQ(doc->comChannels[0].dataBits, 8);
    EXPECT_EQ(doc->comChannels[0].direct, 1u);
    EXPECT_EQ(doc->comChannels[2].portNo, 0u);
    EXPECT_EQ(doc->comChannels[2].enabled, 0u); // an unused entry reads nothing else
    EXPECT_EQ(doc->comChannels[3].enabled, 1u);
    EXPECT_EQ(doc->comChannels[3].direct, 0u);
    EXPECT_EQ(Value("Com1", "ByteSize"), "8");
    EXPECT_EQ(Value("Com1", "Direct"), "1");
    for (const char* key : {"Baud Rate", "Parity", "StopBits", "Enable"})
        EXPECT_EQ(Value("Com1", key), "<none>") << key;
    EXPECT_EQ(Value("Com4", "Baud Rate"), "19200");

    // Entry n goes back to [Com<n+1>] whatever its port: port 3 stays in
    // [Com1], [Com3] is not overwritten by it, and a cleared port stays cleared.
    platform::CopyField(doc->comChannels[0].dialNo, "555");
    doc->comChannels[3].portNo = 0;
    doc->SaveComSettings();
    EXPECT_EQ(Value("Com1", "port no"), "3");
    EXPECT_EQ(Value("Com1", "DialNo"), "555");
    EXPECT_EQ(Value("Com3", "port no"), "0");
    EXPECT_EQ(Value("Com3", "DialNo"), "<none>");
    EXPECT_EQ(Value("Com4", "port no"), "0");
    EXPECT_EQ(Value("Com5", "port no"), "<none>"); // unused and never named: not created
    auto again = std::make_unique<CCorvantaDoc>();
    EXPECT_EQ(again->comChannels[0].portNo, 3u);
    EXPECT_EQ(again->comChannels[2].portNo, 0u);
    EXPECT_EQ(again->comChannels[3].portNo, 0u);
}

TEST(Settings, TcpListEndsAtFirstEmptyAddressAndRoundTrips)
{
    auto none = Load("[TCPIP2]\nAddress=10.0.0.2\n");
    EXPECT_EQ(none->tcpLinkCount, 0);

    auto doc = Load("[TCPIP1]\nAddress=192.168.1.20\n[TCPIP2]\nAddress=10.0.0.2\nPort=502\n");
    ASSERT_EQ(doc->tcpLinkCount, 2);
    EXPECT_EQ(doc->tcpLinks[0].ip, 0x1401A8C0u); // first octet in the low byte
    EXPECT_EQ(doc->tcpLinks[0].port, 8080);
    EXPECT_EQ(Value("TCPIP1", "Port"), "8080"); // default written back
    EXPECT_EQ(doc->tcpLinks[1].port, 502);
    doc->tcpLinkCount = 1;
    doc->SaveTcpSettings();
    EXPECT_EQ(Value("TCPIP1", "Address"), "192.168.1.20");
    EXPECT_EQ(Value("TCPIP2", "Address"), "");
    EXPECT_EQ(Value("TCPIP2", "Port"), "0");
    EXPECT_EQ(Value("TCPIP16", "Port"), "0");
}

TEST(Settings, DataSettingSentinelsLimitsAndRoundTrip)
{
    auto doc = Load("[Data Setting]\nRecord Mode=9999\nRequest Interval=5\nDaily Log Interval=65716\n"
                    "Yearly Log Interval=70000\nStart Rectime=06:30\n");
    EXPECT_EQ(doc->recordSettings.recordMode, 0u);
    EXPECT_EQ(Value("Data Setting", "Record Mode"), "0"); // 9999 counts as missing
    EXPECT_EQ(doc->recordSettings.requestInterval, 10u);
    EXPECT_EQ(doc->recordSettings.dailyInterval, 180u);   // low 16 bits of 65716
    EXPECT_EQ(doc->recordSettings.yearlyInterval, 70000u);
    EXPECT_EQ(doc->recordSettings.startTime.GetHour(), 6);
    EXPECT_EQ(doc->recordSettings.startTime.GetMinute(), 30);
    EXPECT_EQ(doc->recordSettings.startTime.GetYear(), 2005);

    doc->recordSettings.requestInterval = 20;
    doc->recordSettings.recordMode = 1;
    doc->recordSettings.stopTime = CTime(2005, 5, 25, 21, 5, 0);
    doc->recordSettings.monthlyInterval = 60000;
    doc->SaveDataSettings();
    auto again = std::make_unique<CCorvantaDoc>();
    EXPECT_EQ(again->recordSettings.requestInterval, 20u);
    EXPECT_EQ(again->recordSettings.recordMode, 1u);
    EXPECT_EQ(again->recordSettings.stopTime.GetHour(), 21);
    EXPECT_EQ(again->recordSettings.stopTime.GetMinute(), 5);
    EXPECT_EQ(again->recordSettings.monthlyInterval, 60000u);
    EXPECT_EQ(Value("Data Setting", "Stop Rectime"), "21:05");
}

TEST(Settings, ReportRoundTrip)
{
    auto doc = Load("");
    doc->report.routine = 0;
    doc->report.sendSms = 5; // any non-zero flag is written as 1
    doc->report.mailSendTime = CTime(2005, 5, 25, 7, 45, 0);
    platform::CopyField(doc->report.email[2], "ops@example.org");
    platform::CopyField(doc->report.smtpServer, "smtp.example.org");
    doc->report.faxComPort = 4;
    doc->SaveReportSettings();
    auto again = std::make_unique<CCorvantaDoc>();
    EXPECT_EQ(again->report.routine, 0u);
    EXPECT_EQ(again->report.sendSms, 1u);
    EXPECT_EQ(again->report.mailSendTime.GetMinute(), 45);
    EXPECT_STREQ(again->report.email[2], "ops@example.org");
    EXPECT_STREQ(again->report.smtpServer, "smtp.example.org");
    EXPECT_EQ(again->report.faxComPort, 4u);
}

TEST(Settings, GraphInvertersAndPVOutput)
{
    auto doc = Load("[Graph Inverter]\nInverter 2 serno=SN2\nInverter 2 chn2=45\n"
                    "[PVOutput]\nenable=2\npvoutputurl=http://pv.example/add\nStatusInterval=15\n");
    EXPECT_STREQ(doc->graphInverters[1].serial, "SN2");
    EXPECT_EQ(doc->graphInverters[1].channel1, 0);  // missing chn1 -> 0, written back
    EXPECT_EQ(doc->graphInverters[1].channel2, -1); // 45 is no channel
    EXPECT_EQ(Value("Graph Inverter", "Inverter 2 chn1"), "0");
    EXPECT_EQ(Value("Graph Inverter", "Inverter 1 chn1"), "<none>");
    EXPECT_EQ(doc->pvOutput.enable, 0u); // only exactly 1 turns upload on
    EXPECT_EQ(doc->pvOutput.statusInterval, 15u);

    platform::CopyField(doc->graphInverters[0].serial, "SN1");
    doc->graphInverters[0].channel1 = 3;
    doc->graphInverters[0].channel2 = 7;
    doc->SaveGraphInverters();
    platform::CopyField(doc->pvOutput.key, "k3y");
    doc->pvOutput.enable = 1;
    doc->SavePVOutputSettings();
    EXPECT_EQ(Value("PVOutput", "Enable"), "1");
    EXPECT_EQ(Value("Graph Inverter", "Inverter 3 chn1"), "-1");

    auto again = std::make_unique<CCorvantaDoc>();
    EXPECT_EQ(again->pvOutput.enable, 1u); // written "Enable", read "enable"
    EXPECT_STREQ(again->pvOutput.key, "k3y");
    EXPECT_STREQ(again->pvOutput.url, "http://pv.example/add");
    EXPECT_EQ(again->graphInverters[0].channel2, 7);
    EXPECT_STREQ(again->graphInverters[2].serial, "");
}

TEST(Settings, GroupsRoundTripAndAllSixteenAreKept)
{
    auto doc = Load("[Inverter Group]\nGroup 2 name=Roof\nGroup 2 chn1=3\nGroup 2 chn2=-1\n"
                    "Group 2 chn3=4\nGroup 2 inv1=A\nGroup 2 inv3=C\n");
    ASSERT_EQ(doc->groupCount, 1);
    EXPECT_STREQ(doc->groups[0].name, "Roof");
    EXPECT_EQ(doc->groups[0].channelCount, 2);
    EXPECT_EQ(doc->groups[0].channels[1], 4);
    EXPECT_EQ(doc->groups[0].memberCount, 2);
    EXPECT_STREQ(doc->groups[0].members[1], "C");

    doc->groupCount = kMaxGroups;
    for (int i = 1; i < kMaxGroups; ++i)
        platform::CopyField(doc->groups[i].name, "G" + std::to_string(i));
    doc->SaveInverterGroups();
    auto again = std::make_unique<CCorvantaDoc>();
    EXPECT_EQ(again->groupCount, kMaxGroups);
    EXPECT_STREQ(again->groups[0].members[1], "C");
    EXPECT_STREQ(again->groups[15].name, "G15");
    EXPECT_EQ(Value("Inverter Group", "Group 1 chn3"), "");
}

TEST(Settings, LoadingAgainRefillsTheComTable)
{
    auto doc = Load("[Com1]\nport no=3\n");
    const int count = doc->comChannelCount;
    doc->LoadSettings();
    EXPECT_EQ(doc->comChannelCount, count);
    EXPECT_EQ(doc->comChannels[0].portNo, 3u);
}

TEST(Settings, DeviceSectionsChannelsAndAlias)
{
    auto doc = Load("[M1-S7]\nOverView Total=7\nOverview Channel 1=2\nOverview Channel 2=4\n"
                    "Overview Channel 3=6\nOverview Channel 4=-1\nOverview Channel 5=31\nAlias Name=East\n"
                    "[M1-S8]\nOverView Total=2\n");
    InvRecord* fresh = AddInverter(*doc, "M1", "S6");
    doc->LoadDeviceSettings(fresh);
    EXPECT_EQ(fresh->overviewChannelCount, 5);
    EXPECT_EQ(std::vector<int>(fresh->overviewChannels, fresh->overviewChannels + 5),
              (std::vector<int>{4, 2, 10, 8, 6}));
    EXPECT_EQ(Value("M1-S6", "Overview Channel 3"), "10");

    InvRecord* stored = AddInverter(*doc, "M1", "S7");
    doc->LoadDeviceSettings(stored);
    EXPECT_EQ(stored->overviewChannelCount, 5);
    EXPECT_EQ(std::vector<int>(stored->overviewChannels, stored->overviewChannels + 5),
              (std::vector<int>{4, 2, 6, 255, 255}));
    EXPECT_STREQ(stored->alias, "East");

    InvRecord* partial = AddInverter(*doc, "M1", "S8");
    doc->LoadDeviceSettings(partial);
    EXPECT_EQ(partial->overviewChannelCount, 2);
    EXPECT_EQ(partial->overviewChannels[1], 1); // missing channel k reads k - 1
    EXPECT_EQ(Value("M1-S8", "Overview Channel 2"), "1");

    platform::CopyField(stored->alias, "");
    stored->overviewChannelCount = 2;
    doc->SaveAllDeviceSettings();
    EXPECT_EQ(Value("M1-S7", "Overview Channel 3"), "-1");
    EXPECT_EQ(Value("M1-S7", "Alias Name"), "");
    InvRecord reread{};
    platform::CopyField(reread.model, "M1");
    platform::CopyField(reread.serial, "S7");
    doc->LoadDeviceSettings(&reread);
    EXPECT_EQ(reread.overviewChannelCount, 2);
    EXPECT_EQ(reread.overviewChannels[0], 4);
}

// Two inverters whose serials read alike (Windows-1252 and UTF-8 bytes of one
// text) keep a section each; a plain serial keeps the section it always had.
TEST(Settings, EveryDeviceHasASectionOfItsOwn)
{
    auto doc = Load("[M-S7]\nAlias Name=North\n");
    // The last is the file's own section; "abc1" and "ABC1" differ in case alone.
    const std::string sent[] = {"X\xE9" "0001", "X\xC3\xA9" "0001", "abc1", "ABC1", "S7"};
    const char* aliases[] = {"East", "West", "Low", "High", "North"};
    constexpr int n = 5;
    InvRecord* inv[n];
    for (int k = 0; k < n; ++k) {
        inv[k] = &doc->inverters[doc->inverterCount++];
        platform::CopyField(inv[k]->model, "M");
        NormalizeSerial(inv[k]->serial, sent[k].data(), sent[k].size());
        DeviceSerial(inv[k]->deviceSerial, sent[k].data(), sent[k].size());
        doc->LoadDeviceSettings(inv[k]);
        if (k < n - 1) {
            platform::CopyField(inv[k]->alias, aliases[k]);
            doc->SaveDeviceSettings(inv[k]);
        }
    }
    for (int k = 0; k < n; ++k) {
        InvRecord again = *inv[k];
        platform::CopyField(again.alias, "");
        doc->LoadDeviceSettings(&again);
        EXPECT_STREQ(again.alias, aliases[k]) << k;
    }
}

TEST(Settings, LongAliasIsCutAtACharacterBoundary)
{
    // 19 bytes of the legacy code page: 18 ASCII letters and a Chinese
    // character (two GBK bytes) do not fit, a Windows-1252 letter does.
    auto doc = Load("[M-S]\nAlias Name=ABCDEFGHIJKLMNOPQR\xE5\x8D\x97\n"
                    "[M-T]\nAlias Name=ABCDEFGHIJKLMNOPQR\xC3\xBC\n");
    InvRecord* inv = AddInverter(*doc, "M", "S");
    doc->LoadDeviceSettings(inv);
    EXPECT_STREQ(inv->alias, "ABCDEFGHIJKLMNOPQR");
    InvRecord* latin = AddInverter(*doc, "M", "T");
    doc->LoadDeviceSettings(latin);
    EXPECT_STREQ(latin->alias, "ABCDEFGHIJKLMNOPQR\xC3\xBC");

    DluRecord& dlu = doc->dlus[0];
    platform::CopyField(dlu.model, "D");
    platform::CopyField(dlu.serial, "X1");
    platform::CopyField(dlu.alias, "Barn");
    doc->SaveDluAlias(&dlu);
    DluRecord other{};
    platform::CopyField(other.model, "D");
    platform::CopyField(other.serial, "X1");
    doc->LoadDluAlias(&other);
    EXPECT_STREQ(other.alias, "Barn");
}

TEST(Settings, DevicesWithOuterBlanksKeepOneSection)
{
    // Model and serial as a device may send them: blanks and tabs at either end.
    auto doc = Load("");
    InvRecord* inv = AddInverter(*doc, " M1\t", "\tS7");
    doc->LoadDeviceSettings(inv);
    platform::CopyField(inv->alias, "East");
    inv->overviewChannelCount = 2;
    doc->SaveDeviceSettings(inv);
    const std::string saved = ReadFile("Melrix.ini");

    InvRecord again{};
    platform::CopyField(again.model, " M1\t");
    platform::CopyField(again.serial, "\tS7");
    doc->LoadDeviceSettings(&again);
    doc->SaveDeviceSettings(&again);
    doc->LoadDeviceSettings(&again);
    EXPECT_STREQ(again.alias, "East");
    EXPECT_EQ(again.overviewChannelCount, 2);
    EXPECT_EQ(ReadFile("Melrix.ini"), saved); // the file does not grow

    DluRecord& dlu = doc->dlus[0];
    platform::CopyField(dlu.model, "D ");
    platform::CopyField(dlu.serial, " X1\t");
    platform::CopyField(dlu.alias, "Barn");
    doc->SaveDluAlias(&dlu);
    const std::string withDlu = ReadFile("Melrix.ini");
    doc->SaveDluAlias(&dlu);
    EXPECT_EQ(ReadFile("Melrix.ini"), withDlu);
    DluRecord other = dlu;
    platform::CopyField(other.alias, "");
    doc->LoadDluAlias(&other);
    EXPECT_STREQ(other.alias, "Barn");
}

TEST(SettingsThreads, DluNamesAreStoredAsBusNamesAre)
{
    // A DLU that pads its texts with blanks: the records hold the names as the
    // bus path does (trailing blanks dropped), so the serial is the same key
    // and the device finds the section it saved.
    sim::DluIdentity id;
    id.model = "DLU-4000 ";
    id.serial = "DL1  ";
    sim::DluSimulator dlu(id);
    dlu.AddInverter(" PV-5000 ", "INV-A   ", false);
    platform::Event stop;
    Timing timing;
    timing.tcpConnectSettle = 0;
    timing.tcpReceiveLimit = 1000;
    CDSProto proto(stop, timing);
    ASSERT_EQ(proto.Connect(0x0100007F, dlu.Port()), 1);
    DluHelloInfo info{};
    ASSERT_EQ(proto.Hello(info), 1);
    EXPECT_EQ(platform::FieldText(info.model), "DLU-4000");
    EXPECT_EQ(platform::FieldText(info.serial), "DL1");
    InvRecord inv{};
    ASSERT_EQ(proto.GetInverterInfo(0, &inv), 1);
    EXPECT_EQ(platform::FieldText(inv.model), " PV-5000");
    EXPECT_EQ(platform::FieldText(inv.serial), "INV-A");
    char bus[16];
    NormalizeSerial(bus, "INV-A   ", 8);
    EXPECT_EQ(std::memcmp(bus, inv.serial, 16), 0);

    auto doc = Load("");
    doc->LoadDeviceSettings(&inv);
    platform::CopyField(inv.alias, "East");
    doc->SaveDeviceSettings(&inv);
    const std::string saved = ReadFile("Melrix.ini");
    InvRecord again{};
    ASSERT_EQ(proto.GetInverterInfo(0, &again), 1);
    doc->LoadDeviceSettings(&again);
    EXPECT_STREQ(again.alias, "East");
    EXPECT_EQ(ReadFile("Melrix.ini"), saved);
}

TEST(Settings, ValuesWithOuterBlanksSurviveARestart)
{
    auto doc = Load("[Report Setting]\nPassword=\" secret \"\nUserName= bob \n"
                    "[PVOutput]\npvoutputkey=\"'k'\"\n");
    EXPECT_STREQ(doc->report.password, " secret ");
    EXPECT_STREQ(doc->report.userName, "bob"); // bare values are trimmed
    doc->SaveReportSettings();
    doc->SavePVOutputSettings();
    auto again = std::make_unique<CCorvantaDoc>();
    EXPECT_STREQ(again->report.password, " secret ");
    EXPECT_STREQ(again->pvOutput.key, "'k'");
    EXPECT_EQ(Value("Report Setting", "UserName"), "bob");
}

TEST(Settings, FailedWritesAreLoggedOncePerLoadOrSave)
{
    // A folder where the replacement file must go: every write fails.
    std::filesystem::create_directory("Melrix.ini.tmp~");
    auto lines = [] {
        std::vector<std::string> out;
        std::istringstream log(ReadFile("corvanta.log"));
        for (std::string line; std::getline(log, line);)
            out.push_back(line);
        return out;
    };
    auto doc = std::make_unique<CCorvantaDoc>(); // the load writes defaults back
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_NE(lines()[0].find("Melrix.ini [Data Setting] Request Interval not written: cannot create the temporary file ("),
              std::string::npos)
        << lines()[0];
    doc->SaveReportSettings();
    InvRecord* a = AddInverter(*doc, "M", "S1");
    InvRecord* b = AddInverter(*doc, "M", "S2");
    a->overviewChannelCount = b->overviewChannelCount = 1;
    doc->SaveAllDeviceSettings();
    ASSERT_EQ(lines().size(), 3u);
    EXPECT_NE(lines()[1].find("[Report Setting] Routine not written"), std::string::npos) << lines()[1];
    EXPECT_NE(lines()[2].find("[M-S1] OverView Total not written"), std::string::npos) << lines()[2];
    EXPECT_FALSE(std::filesystem::exists("Melrix.ini"));
}

// A file of random bytes is used for what it holds, and the log says once that it is no settings file.
TEST(Settings, AFileOfOtherLinesIsTracedOnceWithTheirCount)
{
    std::mt19937 random(7);
    std::string bytes(1 << 20, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random());
    auto doc = Load(bytes);
    const size_t stray = platform::IniFile("Melrix.ini").StrayLines();
    ASSERT_GT(stray, 100u);
    const std::string line = "Melrix.ini holds " + std::to_string(stray) + " lines that are not settings\n";
    EXPECT_EQ(store_test::Count(ReadFile("corvanta.log"), "lines that are not settings"), 1u);
    EXPECT_NE(ReadFile("corvanta.log").find(line), std::string::npos) << ReadFile("corvanta.log").substr(0, 400);

    std::filesystem::remove("corvanta.log");
    doc = Load("[Data Setting]\nRequest Interval=10\n; kept\n");
    EXPECT_EQ(ReadFile("corvanta.log").find("not settings"), std::string::npos);
}

TEST(Settings, LanguageAndBackground)
{
    auto doc = Load("");
    doc->SetLanguage(5);
    doc->SetBackgroundImage("/pics/roof.png");
    auto again = std::make_unique<CCorvantaDoc>();
    EXPECT_EQ(again->language, 5);
    EXPECT_EQ(again->overviewBackground, "/pics/roof.png");
    EXPECT_EQ(Value("Background", "Overview  Image"), "/pics/roof.png");
}

TEST(Settings, ModelParameterFile)
{
    std::string text = "// comment line\n"
                       "[Channel] MDL100 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n"
                       "garbage line\n"
                       "[Para] MDL100 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 21 22 23 24 25 26 27 28\n"
                       "[Para] SHORT 5 6\n"
                       "[Para]\n";
    WriteFile("ModelParameter.txt", text);
    auto doc = std::make_unique<CCorvantaDoc>();
    ASSERT_EQ(doc->modelParaCount, 2);
    EXPECT_EQ(doc->modelChannelCount, 2);
    const ModelPara& p = doc->modelParas[0];
    EXPECT_STREQ(p.model, "MDL100");
    EXPECT_EQ(p.min[0], 1);
    EXPECT_EQ(p.max[0], 2);
    EXPECT_EQ(p.max[7], 16);
    EXPECT_EQ(p.def[0], 21);
    EXPECT_EQ(p.def[7], 28);
    EXPECT_EQ(doc->modelChannels[0].tableB[0], 1);
    EXPECT_EQ(doc->modelChannels[0].tableA[0], 2);
    EXPECT_EQ(doc->modelChannels[0].tableA[8], 18);
    EXPECT_STREQ(doc->modelChannels[1].model, "SHORT");
    EXPECT_EQ(doc->modelParas[1].max[0], 6);
    EXPECT_EQ(doc->modelParas[1].def[7], 0);

    EXPECT_EQ(doc->FindModelPara("MDL100-XYZ"), &doc->modelParas[0]); // six characters decide
    EXPECT_EQ(doc->FindModelPara("SHORT"), &doc->modelParas[1]);
    EXPECT_EQ(doc->FindModelPara("SHORTER"), &doc->modelParas[0]); // a shorter name agrees up to its end
    EXPECT_EQ(doc->FindModelPara("OTHER"), &doc->modelParas[0]);

    std::string many;
    for (int i = 0; i < 25; ++i)
        many += "[Para] M" + std::to_string(i) + " 1 2\n";
    WriteFile("ModelParameter.txt", many);
    auto full = std::make_unique<CCorvantaDoc>();
    EXPECT_EQ(full->modelParaCount, 20);
    EXPECT_STREQ(full->modelParas[19].model, "M19");
}

TEST(Settings, MissingModelFileLeavesTablesEmpty)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    EXPECT_EQ(doc->modelParaCount, 0);
    EXPECT_EQ(doc->FindModelPara("X"), &doc->modelParas[0]);
}

} // namespace
