#include "dialogs/DecimalInput.h"

namespace {

constexpr int64_t kSaturate = int64_t(1) << 40;

} // namespace

int64_t ReadScaledDecimal(std::string_view text, int decimals)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    int64_t value = 0;
    int fraction = -1;  // decimals taken after the point; -1 before it
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && fraction < 0) {
            fraction = 0;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        if (fraction >= decimals)
            continue;  // cut toward zero
        if (value < kSaturate)
            value = value * 10 + (c - '0');
        if (fraction >= 0)
            ++fraction;
    }
    for (int k = fraction < 0 ? 0 : fraction; k < decimals; ++k)
        if (value < kSaturate)
            value *= 10;
    return negative ? -value : value;
}
