// The error-list table without a window: CSV fields that hold the separator,
// quotes or line breaks written and read back as they were.
#include "plant/store/ErrorLogTable.h"

#include <gtest/gtest.h>

#include <string>

#include "lang/LangText.h"
#include "plant/store/TextTable.h"
#include "platform/Text.h"
#include "tests/plant/store/TableTestFiles.h"

using table_test::ErrorFile;
using table_test::Event;

// A field holding the separator, a quote or a line break goes in quotes and
// reads back as it was; the other fields are written as they always were.
TEST(ErrorLogTable, CsvFieldsHoldingTheSeparatorOrQuotesReadBack)
{
    const CTime from(2026, 3, 2, 0, 0, 0), to(2026, 3, 3, 23, 59, 59);
    for (char sep : {',', ';'}) {
        const std::string serialWithSeparator = std::string("A") + sep + "17";
        const std::string bytes = ErrorFile({
            // "Fac,Zac,Vac differs for M-S" holds the comma.
            Event(serialWithSeparator.c_str(), CTime(2026, 3, 2, 8, 0, 5), CTime(2026, 3, 2, 8, 30, 0), 2, 1u << 20),
            Event("Q\"7", CTime(2026, 3, 2, 9, 0, 0), CTime::Never(), 3, 1u << 10, 12),
            Event("S0005", CTime(2026, 3, 2, 10, 0, 0), CTime::Never(), 3, 1u << 16, 2301),
        });
        const std::string csv = CErrorLogTable::ExportCsv(bytes, from, to, kLangEnglish, sep);
        CTextTable listed(CErrorLogTable::kColumns), readBack(CErrorLogTable::kColumns);
        ASSERT_EQ(CErrorLogTable::LoadErrorFile(bytes, from, to, kLangEnglish, &listed), CErrorLogTable::Result::Ok);
        CErrorLogTable::LoadCsv(csv, from, to, sep, platform::Codepage::Windows1252, &readBack);
        ASSERT_EQ(listed.RowCount(), 3u);
        ASSERT_EQ(readBack.RowCount(), 3u) << csv;
        for (std::size_t r = 0; r < 3; ++r)
            for (int c = 0; c < CErrorLogTable::kColumns; ++c)
                EXPECT_EQ(readBack.Cell(r, c), listed.Cell(r, c)) << sep << " row " << r << " column " << c;
        EXPECT_EQ(readBack.Cell(0, 0), serialWithSeparator);
        EXPECT_EQ(readBack.Cell(1, 0), "Q\"7");
        if (sep == ',') {
            EXPECT_NE(std::string(readBack.Cell(0, 4)).find("Fac,Zac,Vac differs for M-S"), std::string::npos);
        }
        // Quoted only where needed.
        EXPECT_NE(csv.find("\r\nS0005" + std::string(1, sep) + "26/03/02 10:00:00" + sep), std::string::npos) << csv;
        EXPECT_NE(csv.find("\r\n\"Q\"\"7\"" + std::string(1, sep)), std::string::npos) << csv;
    }
}

TEST(ErrorLogTable, CsvReadsQuotedLineBreaksAndUnquotedQuotesAsWritten)
{
    const CTime from(2026, 3, 2, 0, 0, 0), to(2026, 3, 3, 23, 59, 59);
    const std::string csv = "Serial No.,Error time,Recovery time,Mode ,Error Message, Error Value\r\n"
                            "\"two\r\nlines\",26/03/02 08:00:05,x,\"a \"\"b\"\"\",msg,v,\r\n"
                            "ab\"c,26/03/02 08:00:05,y,m,\"unclosed\r\n";
    CTextTable rows(CErrorLogTable::kColumns);
    CErrorLogTable::LoadCsv(csv, from, to, ',', platform::Codepage::Windows1252, &rows);
    ASSERT_EQ(rows.RowCount(), 2u);
    EXPECT_EQ(rows.Cell(0, 0), "two\r\nlines");
    EXPECT_EQ(rows.Cell(0, 3), "a \"b\"");
    EXPECT_EQ(rows.Cell(0, 5), "v");
    // A quote inside a field that does not begin with one is a character like any other.
    EXPECT_EQ(rows.Cell(1, 0), "ab\"c");
    // A quote never closed runs to the end of the file.
    EXPECT_EQ(rows.Cell(1, 4), "unclosed\r\n");
}

// A file whose serials an older version wrote as the device sent them
// (Windows-1252, or with a control byte) lists and exports them as text, so
// that the CSV reads back as UTF-8 and its other texts stay whole, and every
// event names its inverter.
TEST(ErrorLogTable, SerialsWrittenAsTheDeviceSentThemAreReadAsText)
{
    const CTime from(2026, 3, 2, 0, 0, 0), to(2026, 3, 3, 23, 59, 59);
    const std::string bytes = ErrorFile({
        Event("INV\xE9" "01", CTime(2026, 3, 2, 8, 0, 5), CTime(2026, 3, 2, 8, 30, 0), 2, 1u << 10),
        Event("INV\x01" "02\x7F", CTime(2026, 3, 2, 9, 0, 5), CTime(2026, 3, 2, 9, 30, 0), 2, 1u << 10),
    });
    const std::string shown[] = {"INV\xC3\xA9" "01", "INV?02?"};
    CTextTable listed(CErrorLogTable::kColumns), readBack(CErrorLogTable::kColumns);
    ASSERT_EQ(CErrorLogTable::LoadErrorFile(bytes, from, to, kLangFrench, &listed), CErrorLogTable::Result::Ok);
    ASSERT_EQ(listed.RowCount(), 2u);
    for (size_t r = 0; r < 2; ++r)
        EXPECT_EQ(listed.Cell(r, 0), shown[r]);
    EXPECT_EQ(listed.Cell(0, 3), GetInvModeText(2, kLangFrench)); // "D\xC3\xA9" "faut"
    const std::string csv = CErrorLogTable::ExportCsv(bytes, from, to, kLangFrench, ';');
    EXPECT_TRUE(platform::IsValidUtf8(csv));
    CErrorLogTable::LoadCsv(csv, from, to, ';', platform::Codepage::Windows1252, &readBack);
    ASSERT_EQ(readBack.RowCount(), 2u);
    for (size_t r = 0; r < 2; ++r)
        for (int c = 0; c < CErrorLogTable::kColumns; ++c)
            EXPECT_EQ(readBack.Cell(r, c), listed.Cell(r, c)) << "row " << r << " column " << c;
}

// The error column names every bit in every language: the Chinese list and its
// print showed "()" for the bits that have no Chinese text.
TEST(ErrorLogTable, EveryErrorBitIsNamedInEveryLanguage)
{
    for (int language = kLangEnglish; language <= kLangChinese; ++language)
        for (int bit = 0; bit < 32; ++bit) {
            const std::string text = CErrorLogTable::GetErrorText(1u << bit, language);
            EXPECT_EQ(text.find("()"), std::string::npos) << text << " bit " << bit << " in " << language;
            EXPECT_NE(text.find(' '), 0u) << text << " bit " << bit << " in " << language;
        }
    const CTime from(2026, 3, 2, 0, 0, 0), to(2026, 3, 3, 23, 59, 59);
    const std::string bytes = ErrorFile({
        Event("INV01", CTime(2026, 3, 2, 8, 0, 5), CTime(2026, 3, 2, 8, 30, 0), 2, 1u << 8),
    });
    CTextTable listed(CErrorLogTable::kColumns);
    ASSERT_EQ(CErrorLogTable::LoadErrorFile(bytes, from, to, kLangChinese, &listed), CErrorLogTable::Result::Ok);
    ASSERT_EQ(listed.RowCount(), 1u);
    EXPECT_EQ(listed.Cell(0, 4), "Delta Z high (Delta Z high)");
}
