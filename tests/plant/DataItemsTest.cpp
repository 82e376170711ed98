// Data-item codes: reply values into samples, sample values out, display and
// axis texts, graph ranges, warning and error texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "plant/DataItems.h"

namespace {

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
const std::string kSixBlanks = "      ";

struct TextCase {
    int code;
    int32_t value;
    std::string text;
};

TEST(DataItems, FormatValue)
{
    const TextCase cases[] = {
        {kItemTemperature, -25, " -2.5"},
        {kItemTemperature, -5, " -0.5"},
        {kItemTemperature, -123, "-12.3"},
        {kItemTemperature, 253, " 25.3"},
        {kItemSensorTemp2, 0, "  0.0"},
        {kItemVpv1, 3456, "345.6"},
        {kItemIpv3, 7, "  0.7"},
        {kItemVpv, 5, "  0.5"},
        {kItemVacL3, 23012, "2301.2"},
        {kItemEToday, 1234, "    12.34"},
        {kItemEToday, 5, "     0.05"},
        {kItemFacL1, 5002, " 50.02"},
        {kItemFacL2, 4999, " 49.99"},
        {kItemETotal, 123456, " 12345.6"},
        {kItemETotalL3, 7, "     0.7"},
        {kItemHTotal, 42, "    42"},
        {kItemPac, 1500, "  1500"},
        {kItemPpv2, 0, "     0"},
        {kItemIrradiance1, 987, "   987"},
        {kItemWarning, 3, "Vpv low"},
        {kItemWarning, 11, "------"},
        {kItemETotalHigh, 5, kSixBlanks},
        {kItemMode, 1, kSixBlanks},
        {kItemErrorLow, 1, kSixBlanks},
        {201, 5, kSixBlanks},
        {-1, 5, kSixBlanks},
        {kItemTemperature, kInt32Min, "-214748364.8"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(CDataItems::FormatValue(c.code, c.value), c.text) << c.code << " " << c.value;
}

TEST(DataItems, FormatAxisValue)
{
    const TextCase cases[] = {
        {kItemETotal, 15, "     2"},
        {kItemETotal, 14, "     1"},
        {kItemETotalL2, kInt32Max, "214748365"},
        {kItemTemperature, 253, " 25"},
        {kItemTemperature, -253, "-25"},
        {kItemVacL1, 2301, "230"},
        {kItemIpv1, 57, "  5.7"},
        {kItemIacL3, 123, " 12.3"},
        {kItemEToday, 1234, "   12.34"},
        {kItemFacL3, 5002, " 50.02"},
        {kItemPac, 300, "   300"},
        {kItemHTotal3P, 5, "     5"},
        {kItemHTotal, 5, kSixBlanks},
        {kItemWarning, 0, "Normal"},
        {kItemWarning, 10, "Vbus high"},
        {kItemMode3P, 1, kSixBlanks},
        {201, 1, kSixBlanks},
        {-5, 1, kSixBlanks},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(CDataItems::FormatAxisValue(c.code, c.value, 0), c.text) << c.code << " " << c.value;
        EXPECT_EQ(CDataItems::FormatAxisValue(c.code, c.value, 1), c.text) << "flag 1: " << c.code;
    }
}

struct RangeCase {
    int code;
    int64_t max, min;
    int64_t roundedMax, roundedMin;
};

TEST(DataItems, RoundAxisRange)
{
    const RangeCase cases[] = {
        {kItemPac, 0, -50, 100, 0},
        {kItemFacL1, 5002, 4000, 5100, 4900},
        {kItemFacL2, 5600, 0, 6100, 5900},
        // Temperature, rule by rule.
        {kItemTemperature, -450, -550, 0, -600},
        {kItemTemperature, -250, -350, 0, -400},
        {kItemTemperature, 0, -150, 0, -200},
        {kItemTemperature, 350, 20, 400, 0},
        {kItemTemperature, 999, 0, 1000, 0},
        {kItemTemperature, 1200, 0, 1200, 0},
        {kItemTemperature, 100, -600, 100, -600},
        {kItemTemperature, 50, -50, 100, -100},
        {kItemTemperature, 250, -150, 300, -300},
        {kItemTemperature, 450, -450, 500, -500},
        // The sensor temperatures start from min 0.
        {kItemSensorTemp1, 50, -50, 200, 0},
        {kItemVpv1, 499, 7, 600, 0},
        {kItemVpv2, 500, 0, 1000, 0},
        {kItemVpv, 20000, 0, 15000, 0},
        {kItemIpv1, 39, 0, 40, 0},
        {kItemIpv3, 250, 0, 400, 0},
        {kItemETotal, 99, 0, 100, 0},
        {kItemETotalL1, 16000, 0, 40000, 0},
        {kItemETotalL2, 100000, 0, 120000, 0},
        {kItemETotalL3, kInt32Max, 0, 2147520000, 0},
        {kItemHTotal3P, 5, 0, 10, 0},
        {kItemHTotal, 1700, 0, 4000, 0},
        {kItemHTotal3P, kInt32Max, 0, 2147484000, 0},
        {kItemPpv1, 99, 0, 100, 0},
        {kItemPac, 35000, 0, 45000, 0},
        {kItemPacL2, 50000, 0, 45000, 0},
        {kItemEToday, 50, 0, 100, 0},
        {kItemEToday, 150, 0, 200, 0},
        {kItemIrradiance1, 50, 0, 100, 0},
        {kItemIrradiance2, 3999, 0, 4000, 0},
        {kItemIrradiance2, 5000, 0, 5000, 0},
        {kItemIacL1, 39, 0, 40, 0},
        {kItemIacL2, 40, 0, 100, 0},
        {kItemIacL3, 600, 0, 800, 0},
        {kItemVacL1, 1599, 0, 2000, 0},
        {kItemVacL2, 1600, 0, 5000, 0},
        {kItemVacL3, 6000, 0, 10000, 0},
        {kItemWarning, 49, 0, 60, 0},
        {kItemWarning, 50, 0, 100, 0},
        {kItemWarning, 3000, 0, 20000, 0},
        {kItemETotalHigh, 1234, -5, 1234, 0},
        {201, 77, -5, 77, 0},
        // Beyond 32 bits the range is clamped to data values first.
        {kItemTemperature, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(), kInt32Max,
         kInt32Min},
    };
    for (const RangeCase& c : cases) {
        int64_t max = c.max, min = c.min;
        CDataItems::RoundAxisRange(c.code, max, min);
        EXPECT_EQ(max, c.roundedMax) << "code " << c.code << " max " << c.max << " min " << c.min;
        EXPECT_EQ(min, c.roundedMin) << "code " << c.code << " max " << c.max << " min " << c.min;
    }
}

InvSample Decode(const std::vector<std::pair<int, uint16_t>>& reply)
{
    InvSample sample{};
    for (const auto& [code, value] : reply)
        SetSampleField(code, value, sample);
    return sample;
}

TEST(DataItems, SetSampleFieldJoinsWordsAndIgnoresPhaseCodes)
{
    // Energy and hours may arrive in either order.
    EXPECT_EQ(Decode({{kItemETotalHigh, 1}, {kItemETotal, 0x5678}}).ETotal, 0x15678u);
    EXPECT_EQ(Decode({{kItemETotalL1, 0x5678}, {kItemETotalHigh3P, 1}}).ETotal, 0x15678u);
    EXPECT_EQ(Decode({{kItemHTotal3P, 0x0002}, {kItemHTotalHigh3P, 3}}).hTotal, 0x30002u);
    EXPECT_EQ(Decode({{kItemHTotalHigh, 3}, {kItemHTotal, 2}}).hTotal, 0x30002u);
    // A high error word after its low word clears it.
    EXPECT_EQ(Decode({{kItemErrorLow, 0x1234}, {kItemErrorHigh, 1}}).errorBits, 0x10000u);
    EXPECT_EQ(Decode({{kItemErrorHigh, 1}, {kItemErrorLow, 0x1234}}).errorBits, 0x11234u);
    EXPECT_EQ(Decode({{kItemErrorHigh3P, 0x8000}, {kItemErrorLow3P, 4}}).errorBits, 0x80000004u);

    const InvSample s = Decode({{kItemTemperature, 0xFFF6}, {kItemVpv2, 3100}, {kItemIpv3, 45}, {kItemPacL1, 2500},
                                {kItemMode3P, 2}, {kItemEToday, 1234}, {kItemVpv, 3200}, {kItemIacL1, 101},
                                {kItemVacL1, 2302}, {kItemFacL1, 5001}, {kItemWarning, 4}, {kItemIacL2, 999},
                                {kItemPacL3, 999}, {kItemETotalL2, 999}, {255, 999}});
    EXPECT_EQ(s.temperature, -10);
    EXPECT_EQ(s.Vpv2, 3100);
    EXPECT_EQ(s.Ipv3, 45);
    EXPECT_EQ(s.Pac, 2500);
    EXPECT_EQ(s.mode, 2);
    EXPECT_EQ(s.EToday, 1234u);
    EXPECT_EQ(s.Vpv, 3200);
    EXPECT_EQ(s.Iac, 101);
    EXPECT_EQ(s.Vac, 2302);
    EXPECT_EQ(s.Fac, 5001);
    EXPECT_EQ(s.warningCode, 4);
    EXPECT_EQ(s.ETotal, 0u);
}

TEST(DataItems, SampleValuesOfSingleAndThreePhaseInverters)
{
    InvSample s{};
    s.temperature = -35;
    s.Vpv1 = 3000;
    s.Vpv2 = 65535;
    s.Vpv3 = 100;
    s.Ipv1 = 80;
    s.Ipv2 = 65535;
    s.Ipv3 = 1;
    s.ETotal = 0x80000001u;
    s.Pac = 2500;
    s.EToday = 1234;
    s.Vpv = 3100;
    s.Iac = 11;
    s.Vac = 2300;
    s.Fac = 5000;
    s.warningCode = 2;
    s.hTotal = 7000;
    s.mode = 1;
    InvSample3P b{};
    b.Iac[0] = 21, b.Iac[1] = 22, b.Iac[2] = 23;
    b.Vac[0] = 2310, b.Vac[1] = 2320, b.Vac[2] = 2330;
    b.Fac[0] = 4990, b.Fac[1] = 4991, b.Fac[2] = 4992;
    b.Pac[0] = 801, b.Pac[1] = 802, b.Pac[2] = 803;
    b.ETotal[0] = 9001, b.ETotal[1] = 9002, b.ETotal[2] = 9003;

    struct Case {
        int code;
        int32_t single;
        int32_t threePhase;
    };
    const Case cases[] = {
        {kItemTemperature, -35, -35},
        {kItemVpv1, 3000, 3000},
        {kItemIpv2, 65535, 65535},
        {kItemETotal, static_cast<int32_t>(0x80000001u), static_cast<int32_t>(0x80000001u)},
        {kItemPac, 2500, 2500},
        {kItemEToday, 1234, 1234},
        {kItemVpv, 3100, 3100},
        {kItemIacL1, 11, 21},
        {kItemVacL1, 2300, 2310},
        {kItemFacL1, 5000, 5000},
        {kItemPacL1, 0, 801},
        {kItemWarning, 2, 2},
        {kItemETotalL1, 0, 9001},
        {kItemHTotal3P, 7000, 7000},
        {kItemHTotal, 0, 0},
        {kItemMode, 0, 0},
        {kItemPpv1, 0, 2400},
        // 65535 x 65535 does not fit a signed 32-bit product.
        {kItemPpv2, 0, 42948362},
        {kItemPpv3, 0, 1},
        {kItemIacL2, 0, 22},
        {kItemVacL2, 0, 2320},
        {kItemFacL2, 0, 4991},
        {kItemPacL2, 0, 802},
        {kItemETotalL2, 0, 9002},
        {kItemIacL3, 0, 23},
        {kItemVacL3, 0, 2330},
        {kItemFacL3, 0, 4992},
        {kItemPacL3, 0, 803},
        {kItemETotalL3, 0, 9003},
        {kItemSensorTemp1, 0, 0},
        {201, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDataItems::GetSampleValue(s, c.code), c.single) << "code " << c.code;
        EXPECT_EQ(CDataItems::GetSampleValue3P(s, b, c.code), c.threePhase) << "3P code " << c.code;
    }
}

TEST(DataItems, WarningAndErrorTexts)
{
    EXPECT_EQ(GetInvStateText(0), "Normal");
    EXPECT_EQ(GetInvStateText(9), "Vgrid out of 4105 spec");
    EXPECT_EQ(GetInvStateText(10), "Vbus high");
    EXPECT_EQ(GetInvStateText(-1), "------");
    EXPECT_EQ(GetInvStateText(11), "------");

    struct Case {
        uint32_t bits;
        int language;
        const char* text;
    };
    const Case cases[] = {
        {6, kLangEnglish, "AC HCT Failure"},
        {0, kLangGerman, ""},
        {1u << 8, kLangEnglish, "Delta Z high"},
        {1u << 8, kLangChinese, "Delta Z high"},
        {1u << 8, kLangFrench, "Delta Z trop élev?"},
        {1u << 17, kLangGerman, "Uac auβerhalb des zul. Bereichs"},
        {1u << 13, kLangSpanish, "La temperatura interna es alta"},
        {1u << 13, kLangItalian, "Over Temperature"},
        {1u << 13, 9, "Over Temperature"},
        {0xC0000000u, kLangChinese, "EEPROM读写失败(EEPROM R/W Fail)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetInvErrorText(c.bits, c.language), c.text) << std::hex << c.bits;
        EXPECT_EQ(CDataItems::GetErrorText(c.bits, c.language), c.text) << std::hex << c.bits;
    }
}

} // namespace
