#include "plant/DataItems.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include "platform/Text.h"
#include "lang/LangText.h"

namespace {

// How a code's value is shown, labelled on an axis and ranged on a graph.
enum class Shown { None, Tenths, Energy, Hundredths, Frequency, Integer, Warning };
enum class Axis { None, WholeTenths, Tenths, RoundedTenths, Integer, Hundredths, Frequency, Warning };
enum class Range { None, T, V, I, E, H, P, D, R, A, U, F, W };

struct ItemFormat {
    int code;
    Shown shown;
    Axis axis;
    Range range;
};

// Codes not listed (the high words, the mode and the error words) have no
// format and no range family.
constexpr ItemFormat kItemFormats[] = {
    {kItemTemperature, Shown::Tenths, Axis::WholeTenths, Range::T},
    {kItemVpv1, Shown::Tenths, Axis::WholeTenths, Range::V},
    {kItemVpv2, Shown::Tenths, Axis::WholeTenths, Range::V},
    {kItemVpv3, Shown::Tenths, Axis::WholeTenths, Range::V},
    {kItemIpv1, Shown::Tenths, Axis::Tenths, Range::I},
    {kItemIpv2, Shown::Tenths, Axis::Tenths, Range::I},
    {kItemIpv3, Shown::Tenths, Axis::Tenths, Range::I},
    {kItemETotal, Shown::Energy, Axis::RoundedTenths, Range::E},
    {kItemHTotal, Shown::Integer, Axis::None, Range::H},
    {kItemPac, Shown::Integer, Axis::Integer, Range::P},
    {kItemEToday, Shown::Hundredths, Axis::Hundredths, Range::D},
    {kItemSensorTemp1, Shown::Tenths, Axis::WholeTenths, Range::T},
    {kItemSensorTemp2, Shown::Tenths, Axis::WholeTenths, Range::T},
    {kItemIrradiance1, Shown::Integer, Axis::Integer, Range::R},
    {kItemIrradiance2, Shown::Integer, Axis::Integer, Range::R},
    {kItemPpv1, Shown::Integer, Axis::Integer, Range::P},
    {kItemPpv2, Shown::Integer, Axis::Integer, Range::P},
    {kItemPpv3, Shown::Integer, Axis::Integer, Range::P},
    {kItemVpv, Shown::Tenths, Axis::WholeTenths, Range::V},
    {kItemIacL1, Shown::Tenths, Axis::Tenths, Range::A},
    {kItemIacL2, Shown::Tenths, Axis::Tenths, Range::A},
    {kItemIacL3, Shown::Tenths, Axis::Tenths, Range::A},
    {kItemVacL1, Shown::Tenths, Axis::WholeTenths, Range::U},
    {kItemVacL2, Shown::Tenths, Axis::WholeTenths, Range::U},
    {kItemVacL3, Shown::Tenths, Axis::WholeTenths, Range::U},
    {kItemFacL1, Shown::Frequency, Axis::Frequency, Range::F},
    {kItemFacL2, Shown::Frequency, Axis::Frequency, Range::F},
    {kItemFacL3, Shown::Frequency, Axis::Frequency, Range::F},
    {kItemPacL1, Shown::Integer, Axis::Integer, Range::P},
    {kItemPacL2, Shown::Integer, Axis::Integer, Range::P},
    {kItemPacL3, Shown::Integer, Axis::Integer, Range::P},
    {kItemWarning, Shown::Warning, Axis::Warning, Range::W},
    {kItemETotalL1, Shown::Energy, Axis::RoundedTenths, Range::E},
    {kItemETotalL2, Shown::Energy, Axis::RoundedTenths, Range::E},
    {kItemETotalL3, Shown::Energy, Axis::RoundedTenths, Range::E},
    {kItemHTotal3P, Shown::Integer, Axis::Integer, Range::H},
};

constexpr ItemFormat kNoFormat = {-1, Shown::None, Axis::None, Range::None};

const ItemFormat& FormatOf(int code)
{
    for (const ItemFormat& f : kItemFormats) {
        if (f.code == code)
            return f;
    }
    return kNoFormat;
}

const std::string kSixBlanks = "      ";

// A fixed-point text: the whole part right-aligned in width places, then the
// decimals. A negative value keeps its sign even when the whole part is 0
// (-5 tenths shows as " -0.5").
std::string Fixed(int32_t value, int width, int decimals)
{
    const int32_t divisor = decimals == 1 ? 10 : 100;
    const int32_t whole = value / divisor;
    const int32_t fraction = std::abs(value % divisor);
    const std::string wholeText = value < 0 && whole == 0 ? "-0" : std::to_string(whole);
    return platform::Format("%*s.%0*d", width, wholeText.c_str(), decimals, fraction);
}

// A ladder step: a max below `below` becomes `value`.
struct Step {
    constexpr Step(int64_t limit) : below(limit), value(limit) {}
    constexpr Step(int64_t limit, int64_t result) : below(limit), value(result) {}
    int64_t below;
    int64_t value;
};

int64_t Climb(int64_t max, std::initializer_list<Step> steps, int64_t otherwise)
{
    for (const Step& s : steps) {
        if (max < s.below)
            return s.value;
    }
    return otherwise;
}

int64_t EnergyTop(int64_t max)
{
    return Climb(max, {100, 200, 400, 800, 1000, 2000, 4000, 8000, 12000, 16000}, (max / 40000 + 1) * 40000);
}

void RoundTemperatureRange(int64_t& max, int64_t& min)
{
    if (min >= -600 && max < -399) {
        min = -600;
        max = 0;
    } else if (min > -400 && max < -199) {
        min = -400;
        max = 0;
    } else if (min > -200 && max < 1) {
        min = -200;
        max = 0;
    } else if (min >= 0 && max < 1000) {
        max = Climb(max, {200, 400, 600, 800}, 1000);
        min = 0;
    } else if (min < -499 || max >= 500) {
        // A wide range stays as it is.
    } else {
        // Otherwise symmetric around 0.
        int64_t limit = 500;
        for (int64_t m : {100, 200, 300, 400}) {
            if (min > -m && max < m) {
                limit = m;
                break;
            }
        }
        min = -limit;
        max = limit;
    }
}

} // namespace

void SetSampleField(int code, uint16_t value, InvSample& sample)
{
    switch (code) {
    case kItemTemperature: sample.temperature = static_cast<int16_t>(value); break;
    case kItemVpv1: sample.Vpv1 = value; break;
    case kItemVpv2: sample.Vpv2 = value; break;
    case kItemVpv3: sample.Vpv3 = value; break;
    case kItemIpv1: sample.Ipv1 = value; break;
    case kItemIpv2: sample.Ipv2 = value; break;
    case kItemIpv3: sample.Ipv3 = value; break;
    case kItemETotalHigh:
    case kItemETotalHigh3P: sample.ETotal |= static_cast<uint32_t>(value) << 16; break;
    case kItemETotal:
    case kItemETotalL1: sample.ETotal |= value; break;
    case kItemHTotalHigh:
    case kItemHTotalHigh3P: sample.hTotal |= static_cast<uint32_t>(value) << 16; break;
    case kItemHTotal:
    case kItemHTotal3P: sample.hTotal |= value; break;
    case kItemPac:
    case kItemPacL1: sample.Pac = value; break;
    case kItemMode:
    case kItemMode3P: sample.mode = value; break;
    case kItemEToday: sample.EToday = value; break;
    // The high word replaces the whole error word, so it must come first.
    case kItemErrorHigh:
    case kItemErrorHigh3P: sample.errorBits = static_cast<uint32_t>(value) << 16; break;
    case kItemErrorLow:
    case kItemErrorLow3P: sample.errorBits |= value; break;
    case kItemVpv: sample.Vpv = value; break;
    case kItemIacL1: sample.Iac = value; break;
    case kItemVacL1: sample.Vac = value; break;
    case kItemFacL1: sample.Fac = value; break;
    case kItemWarning: sample.warningCode = value; break;
    default: break;
    }
}

int32_t CDataItems::GetSampleValue(const InvSample& sample, int code)
{
    switch (code) {
    case kItemTemperature: return sample.temperature;
    case kItemVpv1: return sample.Vpv1;
    case kItemVpv2: return sample.Vpv2;
    case kItemVpv3: return sample.Vpv3;
    case kItemIpv1: return sample.Ipv1;
    case kItemIpv2: return sample.Ipv2;
    case kItemIpv3: return sample.Ipv3;
    case kItemETotal: return static_cast<int32_t>(sample.ETotal);
    case kItemPac: return sample.Pac;
    case kItemEToday: return static_cast<int32_t>(sample.EToday);
    case kItemVpv: return sample.Vpv;
    case kItemIacL1: return sample.Iac;
    case kItemVacL1: return sample.Vac;
    case kItemFacL1: return sample.Fac;
    case kItemWarning: return sample.warningCode;
    case kItemHTotal3P: return static_cast<int32_t>(sample.hTotal);
    default: return 0;
    }
}

int32_t CDataItems::GetSampleValue3P(const InvSample& sample, const InvSample3P& block, int code)
{
    // String power: two 16-bit factors overflow a signed 32-bit product.
    auto stringPower = [](uint16_t volts, uint16_t amps) {
        return static_cast<int32_t>(static_cast<uint32_t>(amps) * volts / 100u);
    };
    switch (code) {
    case kItemPpv1: return stringPower(sample.Vpv1, sample.Ipv1);
    case kItemPpv2: return stringPower(sample.Vpv2, sample.Ipv2);
    case kItemPpv3: return stringPower(sample.Vpv3, sample.Ipv3);
    case kItemIacL1: return block.Iac[0];
    case kItemVacL1: return block.Vac[0];
    case kItemPacL1: return block.Pac[0];
    case kItemETotalL1: return static_cast<int32_t>(block.ETotal[0]);
    case kItemIacL2: return block.Iac[1];
    case kItemVacL2: return block.Vac[1];
    case kItemFacL2: return block.Fac[1];
    case kItemPacL2: return block.Pac[1];
    case kItemETotalL2: return static_cast<int32_t>(block.ETotal[1]);
    case kItemIacL3: return block.Iac[2];
    case kItemVacL3: return block.Vac[2];
    case kItemFacL3: return block.Fac[2];
    case kItemPacL3: return block.Pac[2];
    case kItemETotalL3: return static_cast<int32_t>(block.ETotal[2]);
    // The L1 frequency is the sample's own.
    default: return GetSampleValue(sample, code);
    }
}

std::string CDataItems::FormatValue(int code, int32_t value)
{
    switch (FormatOf(code).shown) {
    case Shown::Tenths: return Fixed(value, 3, 1);
    case Shown::Energy: return Fixed(value, 6, 1);
    case Shown::Hundredths: return Fixed(value, 6, 2);
    case Shown::Frequency: return Fixed(value, 3, 2);
    case Shown::Integer: return platform::Format("%6d", value);
    case Shown::Warning: return GetInvStateText(value);
    case Shown::None: break;
    }
    return kSixBlanks;
}

std::string CDataItems::FormatAxisValue(int code, int32_t value, int32_t /*flag*/)
{
    switch (FormatOf(code).axis) {
    case Axis::WholeTenths: return platform::Format("%3d", value / 10);
    case Axis::Tenths: return Fixed(value, 3, 1);
    case Axis::RoundedTenths: return platform::Format("%6lld", static_cast<long long>((int64_t{value} + 5) / 10));
    case Axis::Integer: return platform::Format("%6d", value);
    case Axis::Hundredths: return Fixed(value, 5, 2);
    case Axis::Frequency: return Fixed(value, 3, 2);
    case Axis::Warning: return GetInvStateText(value);
    case Axis::None: break;
    }
    return kSixBlanks;
}

void CDataItems::RoundAxisRange(int code, int64_t& max, int64_t& min)
{
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    max = std::clamp(max, lowest, highest);
    min = std::clamp(min, lowest, highest);
    if (code != kItemTemperature)
        min = 0;
    switch (FormatOf(code).range) {
    case Range::T: RoundTemperatureRange(max, min); break;
    case Range::V: max = Climb(max, {{500, 600}, 1000, 2000, 4000, 6000, 8000, 10000}, 15000); break;
    case Range::I: max = Climb(max, {40, 100, 200}, 400); break;
    case Range::E:
    case Range::D: max = EnergyTop(max); break;
    case Range::H: max = EnergyTop(max * 10) / 10; break;
    case Range::P:
        max = Climb(max, {100, 400, 800, 1200, 1600, 2000, 4000, 6000, 8000, 10000, 12000, 15000, 18000, 20000,
                          25000, 30000, 35000},
                    45000);
        break;
    case Range::R: max = Climb(max, {100, 400, 800, 1200, 1600, 2000, 4000}, max); break;
    case Range::A: max = Climb(max, {40, 100, 200, 300, 400, 500}, 800); break;
    case Range::U: max = Climb(max, {{1600, 2000}, 5000}, 10000); break;
    case Range::F:
        max = max < 5501 ? 5100 : 6100;
        min = max - 200;
        break;
    case Range::W: max = Climb(max, {{50, 60}, 100, 200, 400, 600, 800, 1000, 2000}, 20000); break;
    case Range::None: break;
    }
}

std::string CDataItems::GetErrorText(uint32_t errorBits, int language)
{
    return GetInvErrorText(errorBits, language);
}

std::string GetInvStateText(int32_t code)
{
    static constexpr const char* kTexts[] = {
        "Normal",
        "Vgrid high (Wait)",
        "Vpv low (Wait)",
        "Vpv low",
        "Vbus low",
        "Vgrid high",
        "Vbus check low 2",
        "Vbus check low 3",
        "Fault clearance",
        "Vgrid out of 4105 spec",
        "Vbus high",
    };
    if (code < 0 || code >= static_cast<int32_t>(std::size(kTexts)))
        return "------";
    return kTexts[code];
}

std::string GetInvErrorText(uint32_t errorBits, int language)
{
    if (errorBits == 0)
        return {};
    return GetShortErrorBitText(std::countr_zero(errorBits), language);
}
