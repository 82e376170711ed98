#pragma once
// The layout of a store fuzz input: one byte of choices, then a 16-bit
// little-endian length and that many bytes of a first file, then the rest
// (a second file, or a list of steps). Seeds are made in this layout.
#include <cstddef>
#include <cstdint>
#include <string_view>

class CStoreFuzzInput {
public:
    CStoreFuzzInput(const uint8_t* data, std::size_t size);

    uint8_t Choices() const { return m_choices; }
    std::string_view First() const { return m_first; }
    std::string_view Rest() const { return m_rest; }

private:
    uint8_t m_choices = 0;
    std::string_view m_first;
    std::string_view m_rest;
};
