#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Legacy 8-bit code page of text written by others.
enum class Codepage { Windows1252, Gbk };

bool IsValidUtf8(std::string_view bytes);
// UTF-8 input is kept as it is; anything else is converted from the legacy code page.
std::string DecodeText(std::string_view bytes, Codepage legacy);
// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);
// The text without a character cut short at its end (as a byte limit on the
// way in leaves it); every other byte is kept as it is.
std::string_view DropCutCharacter(std::string_view text);
// Copies text into a fixed field of size bytes: cut at a character boundary to
// size - 1 bytes, rest zero-filled.
void CopyField(char* field, std::size_t size, std::string_view text);
template <std::size_t N>
void CopyField(char (&field)[N], std::string_view text) { CopyField(field, N, text); }
// The text of a fixed field that need not be terminated.
std::string_view FieldText(const char* field, std::size_t size);
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) { return FieldText(field, N); }

// Case-insensitive comparison of ASCII letters.
bool EqualsNoCase(std::string_view a, std::string_view b);
// printf into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform
