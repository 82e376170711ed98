#include "platform/IniFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tests/support/TempDir.h"

using platform::IniFile;
using namespace std::string_view_literals;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

const char* kSample =
    "\xEF\xBB\xBF[General]\r\n" // an editor's byte-order mark first
    "  Name = Plant A  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "Num=  -42abc\r\n"
    "Plus=+7\r\n"
    "Junk=abc\r\n"
    "Name=second\r\n"
    "[general]\n"
    "Other=shadowed\n"
    "[Second]\n"
    "Name=two\n"
    "[M]1-S]\n"
    "Name=bracket\n";

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected; // string read with default "dflt"
    int number;           // int read with default 5
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.section << "." << c.key;
}

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, ReadsLikeProfileFunctions)
{
    WriteFile("a.ini", kSample);
    IniFile ini("a.ini");
    const ReadCase& c = GetParam();
    EXPECT_EQ(ini.GetString(c.section, c.key, "dflt"), c.expected);
    EXPECT_EQ(ini.GetInt(c.section, c.key, 5), c.number);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRead, ::testing::Values(
    ReadCase{"General", "Name", "Plant A", 0},      // trimmed; first match wins
    ReadCase{"GENERAL", "name", "Plant A", 0},      // names without regard to case
    ReadCase{"General", "Quoted", "  spaced  ", 0}, // matching quotes stripped
    ReadCase{"General", "Single", "x", 0},
    ReadCase{"General", "Half", "\"open", 0},       // unmatched quote kept
    ReadCase{"General", "Empty", "", 5},            // empty value: int default
    ReadCase{"General", "Num", "-42abc", -42},      // atoi
    ReadCase{"General", "Plus", "+7", 7},
    ReadCase{"General", "Junk", "abc", 0},
    ReadCase{"General", "Other", "dflt", 5},        // only the first [general] counts
    ReadCase{"Second", "Name", "two", 0},
    ReadCase{"M]1-S", "Name", "bracket", 0},        // the last ']' ends the name
    ReadCase{"Missing", "Name", "dflt", 5}));

TEST(IniFile, MissingFileGivesDefaultsAndFirstWriteCreatesIt)
{
    IniFile ini("new.ini");
    EXPECT_EQ(ini.GetInt("S", "K", 9999), 9999);
    EXPECT_EQ(ini.GetString("S", "K"), "");
    EXPECT_TRUE(ini.WriteInt("S", "K", -1));
    EXPECT_EQ(ReadFile("new.ini"), "[S]\nK=-1\n");
}

TEST(IniFile, WritesReplaceInPlaceOrAppend)
{
    WriteFile("a.ini", "[One]\r\nA=1\r\nB=2\r\n\r\n[Two]\r\nC=3\r\n");
    IniFile ini("a.ini");
    ini.WriteString("one", "b", "20");      // replaced in place, key spelling kept
    ini.WriteString("One", "New", "x");     // appended after the section's last entry
    ini.WriteString("Three", "D", "4");     // new section at the end
    // Line breaks would split an entry or start a section: refused.
    EXPECT_FALSE(ini.WriteString("One", "A", "x\n[Two]"));
    EXPECT_FALSE(ini.WriteString("M\n[Com1]-S", "K", "1"));
    EXPECT_FALSE(ini.WriteString("One", "K\r", "1"));
    EXPECT_EQ(ReadFile("a.ini"), "[One]\nA=1\nB=20\nNew=x\n\n[Two]\nC=3\n[Three]\nD=4\n");
    EXPECT_FALSE(std::filesystem::exists("a.ini.tmp~"));
}

TEST(IniFile, NamesWithOuterBlanksAreFoundInTheEntryWrittenForThem)
{
    // A device's model may start, and its serial end, with a blank or a tab.
    IniFile ini("a.ini");
    const char* section = " M1\t-S7\t";
    ASSERT_TRUE(ini.WriteString(section, "Alias Name", "East"));
    const std::string once = ReadFile("a.ini");
    ASSERT_TRUE(ini.WriteString(section, "Alias Name", "East"));
    ASSERT_TRUE(ini.WriteString(section, " Alias Name ", "East"));
    EXPECT_EQ(ReadFile("a.ini"), once); // found again: the file does not grow
    EXPECT_EQ(once, "[M1\t-S7]\nAlias Name=East\n");
    EXPECT_EQ(ini.GetString(section, "Alias Name"), "East");
    EXPECT_EQ(ini.GetString("M1\t-S7", "Alias Name"), "East");
}

TEST(IniFile, AnExactSectionIsFoundInItsOwnCaseOnly)
{
    WriteFile("a.ini", "[M-abc1]\nAlias Name=Low\n");
    IniFile ini("a.ini");
    ASSERT_TRUE(ini.WriteEntries({{" M-ABC1 ", "Alias Name", "High", true}, {"M-abc1", "K", "1", true}}));
    EXPECT_EQ(ReadFile("a.ini"), "[M-abc1]\nAlias Name=Low\nK=1\n[M-ABC1]\nAlias Name=High\n");
    std::string value;
    ASSERT_TRUE(ini.Lookup("M-ABC1", "alias name", value, true));
    EXPECT_EQ(value, "High");
    EXPECT_FALSE(ini.Lookup("m-abc1", "Alias Name", value, true));
    // Without regard to case the first of the name answers, as ever.
    EXPECT_EQ(ini.GetString("M-ABC1", "Alias Name"), "Low");
}

TEST(IniFile, ValuesWithOuterBlanksOrQuotesReadBackAsWritten)
{
    const char* values[] = {" secret ", "\tx", "x\t", "\"q\"", "'q'", "a\"", "\"b", "\"", "'",
                            "  ", "plain", "in side", "mid\"quote", ""};
    IniFile ini("a.ini");
    for (const char* v : values) {
        ASSERT_TRUE(ini.WriteString("S", "K", v)) << v;
        EXPECT_EQ(ini.GetString("S", "K", "dflt"), v) << v;
    }
    ini.WriteString("S", "Password", " secret ");
    ini.WriteString("S", "Plain", "in side");
    ini.WriteString("S", "Inner", "mid\"quote");
    ini.WriteInt("S", "Num", -1);
    // Only values that need them get quotes.
    EXPECT_EQ(ReadFile("a.ini"), "[S]\nK=\nPassword=\" secret \"\nPlain=in side\nInner=mid\"quote\nNum=-1\n");
}

TEST(IniFile, ARewriteIsStableAndKeepsTheMeaning)
{
    struct Case {
        const char* text;
        const char* written; // after B=3
    } cases[] = {
        {"[S]\r\r\nA=1\r\r\r\nB=2\r\n", "[S]\nA=1\nB=3\n"},           // several CRs before a LF
        {"\xEF\xBB\xBF\xEF\xBB\xBF[S]\nA=1\n", "[S]\nA=1\nB=3\n"},      // an editor's mark twice
    };
    for (const Case& c : cases) {
        WriteFile("a.ini", c.text);
        IniFile ini("a.ini");
        EXPECT_EQ(ini.GetString("S", "A"), "1") << c.text;
        ASSERT_TRUE(ini.WriteString("S", "B", "3"));
        const std::string once = ReadFile("a.ini");
        ASSERT_TRUE(ini.WriteString("S", "B", "3"));
        EXPECT_EQ(ReadFile("a.ini"), once) << c.text;
        EXPECT_EQ(once, c.written) << c.text;
    }
}

TEST(IniFile, AValueEndsAtAZeroByteOrACarriageReturn)
{
    using namespace std::string_literals;
    WriteFile("a.ini", "[S]\nZero=ab\0cd\nLead=\0x\nCr=ab \r\0\0cd\nInner=a\rb\n"s);
    IniFile ini("a.ini");
    EXPECT_EQ(ini.GetString("S", "Zero"), "ab");
    EXPECT_EQ(ini.GetString("S", "Lead", "dflt"), ""); // found, and empty
    EXPECT_FALSE(ini.WriteString("S", "K", "a\0b"sv));
    // What is read can be written back: a setting moved to another key keeps it.
    for (const char* key : {"Cr", "Inner"}) {
        const std::string value = ini.GetString("S", key);
        EXPECT_EQ(value, key == "Cr"sv ? "ab" : "a");
        EXPECT_TRUE(ini.WriteString("T", key, value));
        EXPECT_EQ(ini.GetString("T", key), value);
    }
}

TEST(IniFile, LinesThatAreNoSettingAreCounted)
{
    WriteFile("a.ini", "junk\nkey=before any section\n; a comment\n\n[S]\nk=v\n  rubbish  \n \t\n[T]\n=\n");
    IniFile ini("a.ini");
    EXPECT_EQ(ini.StrayLines(), 3u);
    EXPECT_EQ(ini.GetString("S", "k"), "v"); // the settings around them still read
    EXPECT_TRUE(ini.WriteString("S", "k", "w"));
    EXPECT_EQ(ini.StrayLines(), 3u); // kept by a write
    WriteFile("b.ini", "[S]\nk=v\n");
    EXPECT_EQ(IniFile("b.ini").StrayLines(), 0u);
    EXPECT_EQ(IniFile("missing.ini").StrayLines(), 0u);
}

TEST(IniFile, FailedWriteSaysWhy)
{
    IniFile ini("no-such-folder/a.ini");
    std::string why;
    EXPECT_FALSE(ini.WriteString("S", "K", "v", &why));
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
    why.clear();
    EXPECT_FALSE(IniFile("a.ini").WriteInt("S\n[T]", "K", 1, &why));
    EXPECT_NE(why.find("line break"), std::string::npos) << why;
}

TEST(IniFile, UnreadableFileIsNotReplacedByAWrite)
{
    WriteFile("a.ini", "[One]\nA=1\n");
    ::chmod("a.ini", 0);
    ::chmod(".", 0777);
    // Without privileges (root reads anything), a write that cannot see the
    // old settings must not replace them.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                std::_Exit(2);
            std::_Exit(IniFile("a.ini").WriteString("Two", "B", "2") ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod("a.ini", 0644);
    EXPECT_EQ(ReadFile("a.ini"), "[One]\nA=1\n");
}

TEST(IniFile, LegacyTextIsConvertedToUtf8)
{
    WriteFile("a.ini", "[S]\nW=M\xFC" "nchen\nU=M\xC3\xBC" "nchen\nC=\xD6\xD0\xCE\xC4\n");
    EXPECT_EQ(IniFile("a.ini").GetString("S", "W"), "M\xC3\xBC" "nchen");
    EXPECT_EQ(IniFile("a.ini").GetString("S", "U"), "M\xC3\xBC" "nchen");
    EXPECT_EQ(IniFile("a.ini", platform::Codepage::Gbk).GetString("S", "C"), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(IniFile, AReplacedFileKeepsItsModeAndOwnerAndAReadOnlyOneStays)
{
    struct Case {
        mode_t mode;
        bool replaced;
    };
    for (Case c : {Case{0600, true}, Case{0640, true}, Case{0664, true}, Case{0444, false}, Case{0400, false}}) {
        WriteFile("a.ini", "[S]\nK=old\n");
        ::chmod("a.ini", c.mode);
        // Root may give the file away; the new file then keeps that owner too.
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::chown("a.ini", 65534, 65534), 0);
        }
        std::string why;
        EXPECT_EQ(IniFile("a.ini").WriteString("S", "K", "new", &why), c.replaced) << std::oct << c.mode;
        struct stat st {};
        ASSERT_EQ(::stat("a.ini", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.mode;
        if (root) {
            EXPECT_EQ(st.st_uid, 65534u) << std::oct << c.mode;
        }
        EXPECT_EQ(ReadFile("a.ini"), c.replaced ? "[S]\nK=new\n" : "[S]\nK=old\n") << std::oct << c.mode;
        if (!c.replaced) {
            EXPECT_NE(why.find(std::strerror(EACCES)), std::string::npos) << why;
        }
        EXPECT_FALSE(std::filesystem::exists("a.ini.tmp~"));
        ::chmod("a.ini", 0644);
    }
}

TEST(IniFile, ReadsFollowAFileChangedOnDiskAtTheSameSizeAndTime)
{
    for (bool byRename : {false, true}) {
        WriteFile("a.ini", "[S]\nK=1\n");
        IniFile ini("a.ini");
        EXPECT_EQ(ini.GetInt("S", "K", 0), 1);
        struct stat st {};
        ASSERT_EQ(::stat("a.ini", &st), 0);
        const timespec times[2] = {st.st_atim, st.st_mtim};
        // Another writer, within the same clock tick: same size, same time stamp.
        if (byRename) {
            WriteFile("b.ini", "[S]\nK=2\n");
            ASSERT_EQ(::utimensat(AT_FDCWD, "b.ini", times, 0), 0);
            ASSERT_EQ(::rename("b.ini", "a.ini"), 0);
        } else {
            int fd = ::open("a.ini", O_WRONLY);
            ASSERT_EQ(::pwrite(fd, "2", 1, 6), 1);
            ::close(fd);
            ASSERT_EQ(::utimensat(AT_FDCWD, "a.ini", times, 0), 0);
        }
        EXPECT_EQ(ini.GetInt("S", "K", 0), 2) << (byRename ? "renamed" : "in place");
    }
}

TEST(IniFile, OneWriteOfManyEntriesGivesTheFileOfOneWriteEach)
{
    const std::vector<IniFile::Entry> entries = {
        {"General", "Name", "x"},   {"second", "NEW", "1"},  {"Fresh", " A ", " b "},
        {"general", "name", "y"},   {"S", "K\n", "bad"},     {"M]1-S", "Name", "'q'"},
        {"Fresh", "B", ""},         {"Second", "Name", "two"},
    };
    WriteFile("one.ini", kSample);
    for (const auto& e : entries)
        IniFile("one.ini").WriteString(e.section, e.key, e.value);
    WriteFile("all.ini", kSample);
    std::vector<IniFile::Refusal> refused;
    EXPECT_TRUE(IniFile("all.ini").WriteEntries(entries, nullptr, &refused));
    EXPECT_EQ(ReadFile("all.ini"), ReadFile("one.ini"));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].index, 4u);

    // A write that changes nothing leaves the file as it is.
    struct stat before {}, after {};
    ASSERT_EQ(::stat("all.ini", &before), 0);
    EXPECT_TRUE(IniFile("all.ini").WriteEntries({entries[3], entries[7]}));
    ASSERT_EQ(::stat("all.ini", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

} // namespace
