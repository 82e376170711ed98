#pragma once
// Data-item codes, the one-byte names of an inverter's measured quantities,
// and the helpers that turn a code into a sample value, a display or axis
// text and a graph range. Samples, history records, graphs and exports all
// select their values by these codes.
#include <cstdint>
#include <string>

#include "plant/Records.h"

// A per-phase quantity of L2 has the code of L1 plus 64, of L3 plus 128.
enum DataItemCode : int {
    kItemTemperature = 0,   // 0.1 degC, signed
    kItemVpv1 = 1,          // 0.1 V
    kItemVpv2 = 2,
    kItemVpv3 = 3,
    kItemIpv1 = 4,          // 0.1 A
    kItemIpv2 = 5,
    kItemIpv3 = 6,
    kItemETotalHigh = 7,
    kItemETotal = 8,        // 0.1 kWh; the low word in a reply
    kItemHTotalHigh = 9,
    kItemHTotal = 10,       // h; the low word in a reply
    kItemPac = 11,          // W
    kItemMode = 12,         // InvMode
    kItemEToday = 13,       // 0.01 kWh
    kItemSensorTemp1 = 32,  // DLU sensor, 0.1 degC, signed
    kItemSensorTemp2 = 33,
    kItemIrradiance1 = 34,  // DLU sensor, W/m2
    kItemIrradiance2 = 35,
    kItemPpv1 = 49,         // W, computed from the string's voltage and current
    kItemPpv2 = 50,
    kItemPpv3 = 51,
    kItemErrorHigh = 62,
    kItemErrorLow = 63,
    kItemVpv = 64,          // 0.1 V
    kItemIacL1 = 65,        // 0.1 A
    kItemVacL1 = 66,        // 0.1 V
    kItemFacL1 = 67,        // 0.01 Hz
    kItemPacL1 = 68,        // W
    kItemWarning = 69,      // warning code 0..10
    kItemETotalHigh3P = 71,
    kItemETotalL1 = 72,     // 0.1 kWh; also the low word of E-Total in a reply
    kItemHTotalHigh3P = 73,
    kItemHTotal3P = 74,     // h; also the low word in a reply
    kItemMode3P = 76,
    kItemErrorHigh3P = 126,
    kItemErrorLow3P = 127,
    kItemIacL2 = 129,
    kItemVacL2 = 130,
    kItemFacL2 = 131,
    kItemPacL2 = 132,
    kItemETotalL2 = 136,
    kItemIacL3 = 193,
    kItemVacL3 = 194,
    kItemFacL3 = 195,
    kItemPacL3 = 196,
    kItemETotalL3 = 200,
};

// The document's data-item helpers; the document derives from this class.
class CDataItems {
public:
    // Value of a code in a sample; 0 for a code the sample does not carry.
    static int32_t GetSampleValue(const InvSample& sample, int code);
    // The same for a three-phase inverter, whose per-phase values are in block.
    static int32_t GetSampleValue3P(const InvSample& sample, const InvSample3P& block, int code);

    // Display text of a raw value; six blanks for a code without a format.
    static std::string FormatValue(int code, int32_t value);
    // Axis label text of a raw value; the painters pass a flag that does not
    // change the text.
    static std::string FormatAxisValue(int code, int32_t value, int32_t flag = 0);
    // Widens a graph's value range to round axis limits, in place. The range
    // holds data values, so anything beyond 32 bits is first clamped to it.
    static void RoundAxisRange(int code, int64_t& max, int64_t& min);

    // Short text of the lowest set error bit in the given language; empty
    // when no bit is set.
    static std::string GetErrorText(uint32_t errorBits, int language);
};

// Enters one value of an inverter's cyclic reply into a sample that starts
// all zero. Codes of 128 and above are not single-phase fields and are ignored.
void SetSampleField(int code, uint16_t value, InvSample& sample);

// English text of a warning code; "------" for a code outside 0..10.
std::string GetInvStateText(int32_t code);

// Short text of the lowest set error bit: German (1), French (2), Spanish (3),
// Chinese (5), English otherwise. Empty when no bit is set.
std::string GetInvErrorText(uint32_t errorBits, int language);
