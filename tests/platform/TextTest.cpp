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
