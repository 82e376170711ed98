#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Legacy 8-bit code page of text written by others.
enum class Codepage { Windows1252, Gbk };

bool IsValidUtf8(std::string_view bytes);
// An ASCII control byte (below 0x20, or DEL); bytes above 0x7F are parts of
// characters, not controls.
constexpr bool IsControlByte(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
// UTF-8 input is kept as it is; anything else is converted from the legacy code page.
std::string DecodeText(std::string_view bytes, Codepage legacy);
// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);
// The text without a character cut short at its end (as a byte limit on the
// way in leaves it); every other byte is kept as it is.
std::string_view DropCutCharacter(std::string_view text);
// Limits of user texts count the bytes the text takes in the legacy code page
// of its language, as the old settings files stored it: a text that
// Windows-1252 holds whole takes a byte a character; any other (Chinese) is
// GBK, two bytes a character beyond ASCII. Bytes that are not UTF-8 count one
// each.
Codepage LegacyCodepage(std::string_view utf8);
std::size_t LegacySize(std::string_view utf8);
// The longest prefix that takes at most maxBytes legacy bytes, ended on a
// character boundary.
std::string_view CutLegacy(std::string_view utf8, std::size_t maxBytes);
// Bytes of a UTF-8 field that holds any text of legacyBytes legacy bytes and
// its terminator.
constexpr std::size_t Utf8FieldSize(std::size_t legacyBytes) { return 3 * legacyBytes + 1; }
// Copies text into a fixed field of size bytes: cut at a character boundary to
// size - 1 bytes, rest zero-filled.
void CopyField(char* field, std::size_t size, std::string_view text);
template <std::size_t N>
void CopyField(char (&field)[N], std::string_view text) { CopyField(field, N, text); }
// Copies text into a field of Utf8FieldSize(n) bytes, cut to n legacy bytes.
template <std::size_t N>
void CopyLegacyField(char (&field)[N], std::string_view text)
{
    static_assert(N % 3 == 1, "a field sized by Utf8FieldSize");
    CopyField(field, N, CutLegacy(text, N / 3));
}
// The text of a fixed field that need not be terminated.
std::string_view FieldText(const char* field, std::size_t size);
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) { return FieldText(field, N); }

// Case-insensitive comparison of ASCII letters.
bool EqualsNoCase(std::string_view a, std::string_view b);
// printf into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform
