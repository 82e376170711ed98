#include "fuzz/support/StoreFuzzInput.h"

#include <algorithm>

CStoreFuzzInput::CStoreFuzzInput(const uint8_t* data, std::size_t size)
{
    std::string_view all(reinterpret_cast<const char*>(data), size);
    if (all.empty())
        return;
    m_choices = data[0];
    all.remove_prefix(1);
    std::size_t length = 0;
    if (all.size() >= 2) {
        length = static_cast<std::size_t>(data[1]) | static_cast<std::size_t>(data[2]) << 8;
        all.remove_prefix(2);
    }
    length = std::min(length, all.size());
    m_first = all.substr(0, length);
    m_rest = all.substr(length);
}
