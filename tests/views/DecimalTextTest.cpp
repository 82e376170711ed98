// Values in tenths and hundredths as the views write them.
#include "views/DecimalText.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalText, SignDecimalsAndWidth)
{
    struct Case {
        int64_t value;
        int decimals, width;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, 0, "0.0"},
        {-25, 1, 0, "-2.5"},
        {-5, 1, 0, "-0.5"},        // the sign survives a whole part of 0
        {-99, 2, 0, "-0.99"},
        {-1234, 2, 0, "-12.34"},
        {5, 2, 0, "0.05"},         // decimals keep their leading zero
        {4000000123, 1, 0, "400000012.3"},  // above the int range
        {-5, 1, 3, " -0.5"},
        {4981, 2, 3, " 49.81"},
        {1207, 2, 6, "    12.07"},
        {12345678, 1, 3, "1234567.8"},  // wider than the width: not cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimalText(c.value, c.decimals, c.width), c.text) << c.value << " " << c.decimals << " " << c.width;
}

} // namespace
