#pragma once
#include <cstdint>
#include <string>

// A device value kept in tenths or hundredths as text: value / 10^decimals
// with all its decimals (1 or more), the whole part right-aligned in width characters.
// From -1 to -(10^decimals - 1) the whole part reads "-0".
std::string DecimalText(int64_t value, int decimals, int width = 0);
