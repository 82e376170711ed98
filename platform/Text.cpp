#include "platform/Text.h"

#include <algorithm>
#include <utility>

#include <iconv.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {

bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)
            || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::string DecodeText(std::string_view bytes, Codepage legacy)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    iconv_t cd = iconv_open("UTF-8", legacy == Codepage::Gbk ? "GBK" : "WINDOWS-1252");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(bytes);
    std::string out;
    out.resize(bytes.size() * 4 + 4);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            break;
        // A byte the code page does not map becomes U+FFFD.
        if (errno == EILSEQ || errno == EINVAL) {
            if (outLeft < 3)
                break;
            std::memcpy(dst, "\xEF\xBF\xBD", 3);
            dst += 3;
            outLeft -= 3;
            ++in;
            --inLeft;
        } else {
            break;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

std::string_view CutUtf8(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t n = maxBytes;
    // Step back over continuation bytes to the start of the cut character;
    // a character has at most three, so text that is not UTF-8 loses no more.
    while (n > 0 && maxBytes - n < 3 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

namespace {

// The character at text[at]: its length in bytes and code point; a byte that
// starts no valid sequence is a character of its own (code point 0xFFFD).
std::size_t NextCharacter(std::string_view text, std::size_t at, char32_t* codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    *codePoint = lead;
    if (lead < 0x80)
        return 1;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size() || !IsValidUtf8(text.substr(at, length))) {
        *codePoint = 0xFFFD;
        return 1;
    }
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        cp = cp << 6 | (byte(at + i) & 0x3F);
    *codePoint = cp;
    return length;
}

bool InWindows1252(char32_t cp)
{
    // The letters and signs that Windows-1252 puts at 0x80 to 0x9F.
    static constexpr char32_t kHigh[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                         0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                         0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF) || cp == 0xFFFD)
        return true;
    return std::find(std::begin(kHigh), std::end(kHigh), cp) != std::end(kHigh);
}

} // namespace

Codepage LegacyCodepage(std::string_view utf8)
{
    char32_t cp = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        at += NextCharacter(utf8, at, &cp);
        if (!InWindows1252(cp))
            return Codepage::Gbk;
    }
    return Codepage::Windows1252;
}

namespace {

// The bytes of the longest prefix that takes at most maxBytes legacy bytes,
// and the legacy bytes it takes.
std::pair<std::size_t, std::size_t> WalkLegacy(std::string_view utf8, std::size_t maxBytes)
{
    const bool gbk = LegacyCodepage(utf8) == Codepage::Gbk;
    std::size_t bytes = 0, at = 0;
    char32_t cp = 0;
    while (at < utf8.size()) {
        const std::size_t length = NextCharacter(utf8, at, &cp);
        const std::size_t size = gbk && cp >= 0x80 && cp != 0xFFFD ? 2 : 1;
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        at += length;
    }
    return {at, bytes};
}

} // namespace

std::size_t LegacySize(std::string_view utf8)
{
    return WalkLegacy(utf8, std::string_view::npos).second;
}

std::string_view CutLegacy(std::string_view utf8, std::size_t maxBytes)
{
    return utf8.substr(0, WalkLegacy(utf8, maxBytes).first);
}

std::string_view DropCutCharacter(std::string_view text)
{
    // The last character starts at the last byte that is no continuation byte.
    std::size_t start = text.size();
    while (start > 0 && text.size() - start < 3 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return text;
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return text.size() - (start - 1) < length ? text.substr(0, start - 1) : text;
}

void CopyField(char* field, std::size_t size, std::string_view text)
{
    if (size == 0)
        return;
    std::string_view cut = CutUtf8(text, size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, cut.data(), cut.size());
}

std::string_view FieldText(const char* field, std::size_t size)
{
    return std::string_view(field, strnlen(field, size));
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string Format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        vsnprintf(out.data(), out.size() + 1, fmt, ap);
    }
    va_end(ap);
    return out;
}

} // namespace platform
