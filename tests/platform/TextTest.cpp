#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

TEST(Text, Utf8Validation)
{
    EXPECT_TRUE(IsValidUtf8("plain \xC3\xBC \xE4\xB8\xAD \xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsValidUtf8("\xFC"));             // lone Latin-1 byte
    EXPECT_FALSE(IsValidUtf8("\xC3"));             // truncated
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));         // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));     // surrogate
}

TEST(Text, ControlBytesAreTheAsciiControlsAndDel)
{
    for (char c : {'\0', '\t', '\x1F', '\x7F'})
        EXPECT_TRUE(IsControlByte(c)) << int(c);
    for (char c : {' ', '~', '\x80', '\xC3', '\xFF'})
        EXPECT_FALSE(IsControlByte(c)) << int(c);
}

TEST(Text, FieldsAreCutAtCharacterBoundaries)
{
    char field[4];
    CopyField(field, "ab\xC3\xBC");   // 4 bytes do not fit in 3
    EXPECT_STREQ(field, "ab");
    CopyField(field, "abcdef");
    EXPECT_STREQ(field, "abc");
    EXPECT_EQ(CutUtf8("\xE4\xB8\xAD\xE6\x96\x87", 5), "\xE4\xB8\xAD");
    EXPECT_EQ(CutUtf8("\xF0\x9F\x98\x80!", 3), "");
    // Not UTF-8 (a run of continuation bytes): no more than a character's worth goes.
    EXPECT_EQ(CutUtf8("ab\xAD\xAD\xAD\xAD\xAD\xAD", 7), "ab\xAD\xAD");

    char serial[16];
    std::memcpy(serial, "0123456789ABCDEF", 16); // full field, no terminator
    EXPECT_EQ(FieldText(serial), "0123456789ABCDEF");
}

// Limits count the bytes of the text's legacy code page: one a character when
// Windows-1252 holds the whole text, else GBK's two beyond ASCII.
TEST(Text, LegacyLimitsCountTheCodePageBytes)
{
    const struct {
        const char* text;
        std::size_t max;
        const char* cut;
        std::size_t size;  // legacy bytes of the whole text
        Codepage codepage;
    } cases[] = {
        {"南屋顶一号", 7, "南屋顶", 10, Codepage::Gbk},
        {"南屋顶一号", 10, "南屋顶一号", 10, Codepage::Gbk},
        {"南屋顶一号逆变器甲乙", 19, "南屋顶一号逆变器甲", 20, Codepage::Gbk},
        {"A南B", 2, "A", 4, Codepage::Gbk},
        {"A南B", 3, "A南", 4, Codepage::Gbk},
        {"Süd-Dach", 3, "Süd", 8, Codepage::Windows1252},
        {"€€€", 2, "€€", 3, Codepage::Windows1252},       // 0x80 in Windows-1252
        {"Dach ü 南", 6, "Dach ", 10, Codepage::Gbk},      // ü is a GBK pair in a Chinese text
        {"plain", 16, "plain", 5, Codepage::Windows1252},
        {"", 3, "", 0, Codepage::Windows1252},
        {"ab\xFF\xFE" "cd", 3, "ab\xFF", 6, Codepage::Windows1252},  // bytes that are not UTF-8 count one each
        {"\xF0\x9F\x98\x80x", 1, "", 3, Codepage::Gbk},       // beyond both code pages: a pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CutLegacy(c.text, c.max), c.cut);
        EXPECT_EQ(LegacySize(c.text), c.size);
        EXPECT_EQ(LegacyCodepage(c.text), c.codepage);
    }

    // A field sized for 19 legacy bytes holds nine Chinese characters.
    char alias[Utf8FieldSize(19)];
    CopyLegacyField(alias, "南屋顶一号逆变器甲乙");
    EXPECT_STREQ(alias, "南屋顶一号逆变器甲");
    CopyLegacyField(alias, "ééééééééééééééééééééé");
    EXPECT_EQ(LegacySize(alias), 19u);
}

TEST(Text, FormatAndCaseFreeCompare)
{
    EXPECT_EQ(Format("%02d/%s", 7, "x"), "07/x");
    EXPECT_TRUE(EqualsNoCase("Enable", "eNABLE"));
    EXPECT_FALSE(EqualsNoCase("Enable", "Enabled"));
}

TEST(Text, OnlyACharacterCutShortAtTheEndIsDropped)
{
    struct Case {
        const char* text;
        const char* kept;
    } cases[] = {
        {"a\xE4\xB8", "a"},                  // three-byte character cut after two
        {"a\xF0\x9F\x98", "a"},              // four-byte character cut after three
        {"a\xC3", "a"},
        {"a\xE4\xB8\xAD", "a\xE4\xB8\xAD"},  // whole: kept
        {"\xE4\xB8\xAD\xAD", "\xE4\xB8\xAD\xAD"}, // a stray byte after a whole character stays
        {"abc", "abc"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DropCutCharacter(c.text), c.kept) << c.text;
}
