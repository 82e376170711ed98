#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "plant/CorvantaDoc.h"
#include "plant/DataItems.h"
#include "plant/comm/ComWorker.h"
#include "plant/comm/CommProto.h"

namespace {

Rs485Frame Reply(const std::vector<uint16_t>& values)
{
    Rs485Frame f{};
    f.length = static_cast<uint8_t>(2 * values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        f.data[2 * i] = static_cast<uint8_t>(values[i] >> 8);
        f.data[2 * i + 1] = static_cast<uint8_t>(values[i]);
    }
    return f;
}

Rs485Frame Codes(const std::vector<uint8_t>& codes)
{
    Rs485Frame f{};
    f.length = static_cast<uint8_t>(codes.size());
    std::memcpy(f.data, codes.data(), codes.size());
    return f;
}

TEST(Decoders, ParameterValuesFollowTheirDescription)
{
    auto inv = std::make_unique<InvRecord>();
    for (auto& w : inv->paramWords)
        w = 0xFFFF;
    CCommProto::DecodeParamDesc(Codes({0, 1, 68, 5}), *inv);
    EXPECT_EQ(inv->paramDescCount, 4);
    CCommProto::DecodeParamValues(Reply({10, 11, 14, 15}), *inv);
    const uint16_t expected[10] = {10, 11, 0, 0, 14, 15, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(inv->paramWords, expected, sizeof expected), 0);

    // Values beyond the description are not read with code 0.
    CCommProto::DecodeParamDesc(Codes({3, 4}), *inv);
    CCommProto::DecodeParamValues(Reply({33, 44, 99, 99}), *inv);
    EXPECT_EQ(inv->paramWords[0], 0);
    EXPECT_EQ(inv->paramWords[3], 33);
    EXPECT_EQ(inv->paramWords[4], 44);
}

TEST(Decoders, DescriptionsKeepTheirCountAndFitTheirFields)
{
    auto inv = std::make_unique<InvRecord>();
    std::vector<uint8_t> many(120, 65);
    CCommProto::DecodeDataDesc(Codes(many), *inv);
    EXPECT_EQ(inv->dataDescCount, 94);
    CCommProto::DecodeParamDesc(Codes(many), *inv);
    EXPECT_EQ(inv->paramDescCount, 34);
    CCommProto::DecodeDataDesc(Codes({11, 12}), *inv);
    EXPECT_EQ(inv->dataDescCount, 2);
    EXPECT_EQ(inv->dataDesc[2], 0);
}

TEST(Decoders, CyclicSampleSinglePhase)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    InvRecord& inv = doc->inverters[0];
    CCommProto::DecodeDataDesc(Codes({kItemPac, kItemMode, kItemErrorHigh, kItemErrorLow, kItemETotalHigh,
                                      kItemETotal, kItemWarning}), inv);
    InvSample s;
    InvSample3P b;
    CTime before = CTime::GetCurrentTime();
    // One value more than the description: it must not land in the temperature (code 0).
    CComWorker::BuildCyclicSample(*doc, Reply({1500, 0, 0x0000, 0x0400, 1, 5, 3, 777}), inv, s, b);
    EXPECT_GE(s.time, before);
    EXPECT_EQ(s.Pac, 1500);
    EXPECT_EQ(s.errorBits, 0x400u);
    EXPECT_EQ(s.mode, kModeFault); // error bits in Wait mean a fault
    EXPECT_EQ(s.ETotal, 0x10005u);
    EXPECT_EQ(s.warningCode, 3);
    EXPECT_EQ(s.temperature, 0);

    CComWorker::BuildCyclicSample(*doc, Reply({1500, 1, 0, 0x0400}), inv, s, b);
    EXPECT_EQ(s.mode, kModeNormal); // only Wait is turned into Fault
}

TEST(Decoders, CyclicSampleThreePhaseFillsEveryPhase)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    InvRecord& inv = doc->inverters[0];
    inv.threePhase = 1;
    CCommProto::DecodeDataDesc(Codes({65, 129, 193, 66, 130, 194, 67, 131, 195, 68, 132, 196, 72, 136, 200}), inv);
    InvSample s;
    InvSample3P b;
    CComWorker::BuildCyclicSample(*doc, Reply({51, 52, 53, 2301, 2302, 2303, 5001, 5002, 5003, 701, 702, 703, 81, 82, 83}),
                           inv, s, b);
    // Code 72 is E-Total's low word, not L1's energy: L1 has no energy code of its own.
    const InvSample3P expected = {{51, 52, 53}, {2301, 2302, 2303}, {5001, 5002, 5003}, {701, 702, 703}, {0, 82, 83}};
    EXPECT_EQ(std::memcmp(&b, &expected, sizeof b), 0);
    // L1 also fills the single-phase fields.
    EXPECT_EQ(s.Iac, 51);
    EXPECT_EQ(s.Vac, 2301);
    EXPECT_EQ(s.Fac, 5001);
    EXPECT_EQ(s.Pac, 701);
    EXPECT_EQ(s.ETotal, 81u);
}

} // namespace
