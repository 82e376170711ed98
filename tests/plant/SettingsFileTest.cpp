// Melrix.ini as written by a scripted run of loads and saves, compared byte
// for byte with the file the program has always written for it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// A hand-edited file in an older program's style: byte-order mark, CRLF,
// text before the first section, blanks around '=', quotes, other letter
// case, a second section of the same name, comments and blank lines inside
// sections, GBK text (the language is Chinese).
const char* const kStart =
    "\xEF\xBB\xBF; kept as it is\r\n"
    "orphan=1\r\n"
    "[language]\r\n"
    "LANGUAGE = 5\r\n"
    "\r\n"
    "[Report Setting]\r\n"
    "UserName = \"bob\"\r\n"
    "Password=' secret '\r\n"
    "  Mail From = roof@example.com  \r\n"
    "; the rest is filled in\r\n"
    "\r\n"
    "\r\n"
    "[Inverter Group]\r\n"
    "Group 1 name=\xC4\xCF\xCE\xDD\r\n"
    "group 1 INV1 = M1-S7\r\n"
    "Group 1 chn1=3\r\n"
    "\r\n"
    "[inverter group]\r\n"
    "Group 2 name=never read\r\n"
    "[M1-S7]\r\n"
    "OverView Total=2\r\n"
    "Alias Name=\xC4\xCF\xCE\xDD\r\n"
    "\r\n"
    "[Com2]\r\n"
    "port no=4\r\n"
    "Baud Rate=19200\r\n"
    "[TCPIP1]\r\n"
    "Address=192.168.1.20\r\n";

InvRecord* AddInverter(CCorvantaDoc& doc, const char* model, const char* serial)
{
    InvRecord* inv = doc.FindOrAddDevice(serial);
    platform::CopyField(inv->model, model);
    platform::CopyField(inv->serial, serial);
    return inv;
}

// The file as plain ASCII: other bytes as \xHH, so that a difference reads well.
std::string Escaped(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\n' || (c >= 0x20 && c < 0x7F && c != '\\')) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

TEST(SettingsFile, ASequenceOfSavesWritesTheFileItAlwaysHas)
{
    std::string record;
    auto step = [&](const char* name) { record += "== " + std::string(name) + "\n" + Escaped(ReadFile("Melrix.ini")); };

    WriteFile("Melrix.ini", kStart);
    auto doc = std::make_unique<CCorvantaDoc>();
    step("load");

    InvRecord* fresh = AddInverter(*doc, "M1", "S1");
    doc->LoadDeviceSettings(fresh);
    InvRecord* known = AddInverter(*doc, "M1", "S7");
    doc->LoadDeviceSettings(known);
    InvRecord* odd = AddInverter(*doc, " M]2\t", "S 9 ");
    doc->LoadDeviceSettings(odd);
    DluRecord& dlu = doc->dlus[0];
    platform::CopyField(dlu.model, "D");
    platform::CopyField(dlu.serial, "X1");
    doc->LoadDluAlias(&dlu);
    step("registration");

    doc->comChannels[0].portNo = 3;
    doc->comChannels[0].enabled = 1;
    platform::CopyField(doc->comChannels[0].dialNo, " 555");
    doc->comChannels[1].portNo = 0;
    doc->SaveComSettings();
    step("com");

    doc->tcpLinkCount = 2;
    doc->tcpLinks[1].ip = 0x0200000A;
    doc->tcpLinks[1].port = 502;
    doc->SaveTcpSettings();
    step("tcp");

    doc->recordSettings.requestInterval = 20;
    doc->recordSettings.startTime = CTime(2005, 5, 25, 6, 30, 0);
    doc->SaveDataSettings();
    step("data");

    platform::CopyField(doc->report.smtpServer, "smtp.example.com");
    platform::CopyField(doc->report.phoneNo, "line\nbreak"); // refused, the rest is written
    platform::CopyField(doc->report.email[1], "\"quoted\"");
    doc->SaveReportSettings();
    step("report");

    platform::CopyField(doc->graphInverters[0].serial, "S7");
    doc->graphInverters[0].channel1 = 4;
    doc->graphInverters[0].channel2 = 2;
    doc->SaveGraphInverters();
    step("graph");

    doc->groupCount = 3;
    InvGroup& g = doc->groups[1];
    platform::CopyField(g.name, "West");
    g.memberCount = 2;
    platform::CopyField(g.members[0], "M1-S1");
    platform::CopyField(g.members[1], "M1-S7");
    g.channelCount = 1;
    g.channels[0] = 5;
    platform::CopyField(doc->groups[2].name, "\xE5\x8D\x97");
    doc->SaveInverterGroups();
    step("groups");

    platform::CopyField(doc->pvOutput.key, "'k'");
    doc->pvOutput.enable = 1;
    doc->SavePVOutputSettings();
    step("pvoutput");

    doc->SetLanguage(2);
    doc->SetBackgroundImage(" /pics/roof.png");
    step("language");

    platform::CopyField(known->alias, "East");
    known->overviewChannelCount = 3;
    doc->SaveDeviceSettings(known);
    step("device");

    platform::CopyField(odd->alias, "Far");
    doc->SaveAllDeviceSettings();
    platform::CopyField(dlu.alias, "Barn");
    doc->SaveDluAlias(&dlu);
    step("all devices");

    doc.reset();
    doc = std::make_unique<CCorvantaDoc>();
    step("load again");

    const std::string golden = ReadFile(std::string(TARX_SOURCE_DIR) + "/tests/fixtures/SettingsSequence.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(record, golden);
}

} // namespace

namespace {

std::vector<std::string> LogLines()
{
    std::vector<std::string> out;
    std::istringstream log(ReadFile("corvanta.log"));
    for (std::string line; std::getline(log, line);)
        out.push_back(line);
    return out;
}

bool Logged(const std::string& text)
{
    for (const std::string& line : LogLines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(SettingsFile, AFileThatCannotBeUsedIsTracedWithTheSystemsReason)
{
    const std::string isDirectory = std::strerror(EISDIR);
    struct Case {
        const char* folderInPlace;
        std::string expected;
    };
    for (const Case& c : {Case{"Melrix.ini", "Melrix.ini not read: cannot read the file (" + isDirectory + ")"},
                          Case{"ModelParameter.txt", "ModelParameter.txt not read"}}) {
        std::filesystem::create_directory(c.folderInPlace);
        auto doc = std::make_unique<CCorvantaDoc>();
        EXPECT_TRUE(Logged(c.expected)) << c.folderInPlace << "\n" << ReadFile("corvanta.log");
        EXPECT_TRUE(Logged(isDirectory)) << ReadFile("corvanta.log");
        doc.reset();
        std::filesystem::remove_all(c.folderInPlace);
        std::filesystem::remove("corvanta.log");
    }
}

std::string Stored(const char* section, const char* key)
{
    return platform::IniFile("Melrix.ini").GetString(section, key, "<none>");
}

TEST(SettingsFileThreads, AChangeThatCouldNotBeWrittenIsWrittenLater)
{
    struct Case {
        const char* name;
        bool byTimer; // else by the next save
    };
    for (const Case& c : {Case{"with the next save", false}, Case{"by the retry", true}}) {
        std::filesystem::remove("Melrix.ini");
        auto doc = std::make_unique<CCorvantaDoc>();
        doc->timing.settingsRetry = c.byTimer ? 10 : 3600 * 1000;
        // A folder where the replacement file must go, as a full disk, fails every write.
        std::filesystem::create_directory("Melrix.ini.tmp~");
        const std::string before = ReadFile("Melrix.ini");
        doc->recordSettings.requestInterval = 20;
        doc->SaveDataSettings();
        EXPECT_EQ(ReadFile("Melrix.ini"), before) << c.name; // the old file stays whole
        std::filesystem::remove("Melrix.ini.tmp~");
        if (c.byTimer) {
            EXPECT_TRUE(testing_support::WaitFor([] { return Stored("Data Setting", "Request Interval") == "20"; }))
                << c.name;
        } else {
            platform::CopyField(doc->pvOutput.sid, "77");
            doc->SavePVOutputSettings();
            EXPECT_EQ(Stored("Data Setting", "Request Interval"), "20") << c.name;
            EXPECT_EQ(Stored("PVOutput", "pvoutputsid"), "77") << c.name;
        }
    }
}

TEST(SettingsFileThreads, ABurstOfRegistrationsWritesTheFileOnce)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->timing.settingsBurst = 3600 * 1000; // nothing but a save or the close writes them
    struct stat before {};
    ::stat("Melrix.ini", &before);
    InvRecord fresh[3] = {};
    for (int i = 0; i < 3; ++i) {
        platform::CopyField(fresh[i].model, "M");
        platform::CopyField(fresh[i].serial, "R" + std::to_string(i));
        doc->LoadRegisteredDevice(&fresh[i]);
        EXPECT_EQ(fresh[i].overviewChannelCount, 5);
    }
    struct stat after {};
    ::stat("Melrix.ini", &after);
    EXPECT_EQ(after.st_ino, before.st_ino); // not replaced yet
    // What waits is what the loads read meanwhile.
    InvRecord again = fresh[1];
    again.overviewChannelCount = 0;
    doc->LoadDeviceSettings(&again);
    EXPECT_EQ(again.overviewChannelCount, 5);
    doc.reset();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Stored(("M-R" + std::to_string(i)).c_str(), "Overview Channel 3"), "10") << i;
}

} // namespace
