#include "views/DecimalText.h"

#include <cstdlib>

#include "platform/Text.h"

std::string DecimalText(int64_t value, int decimals, int width)
{
    int64_t scale = 1;
    for (int n = 0; n < decimals; ++n)
        scale *= 10;
    const int64_t whole = value / scale;
    const long long part = std::llabs(value % scale);
    // Integer division drops the sign of a value above -1.
    const std::string wholeText = value < 0 && whole == 0 ? "-0" : std::to_string(whole);
    return platform::Format("%*s.%0*lld", width, wholeText.c_str(), decimals, part);
}
