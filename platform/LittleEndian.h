#pragma once
// Little-endian numbers in byte buffers, as the program's data files store them.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

template <class T>
void PutLE(uint8_t* p, T value)
{
    static_assert(std::is_integral_v<T>);
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

template <class T>
T GetLE(const uint8_t* p)
{
    static_assert(std::is_integral_v<T>);
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(p[i]) << (8 * i));
    return static_cast<T>(v);
}

} // namespace platform
