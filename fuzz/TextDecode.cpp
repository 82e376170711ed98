// Text written by others: decoding to UTF-8 and cutting fixed fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto page = static_cast<platform::Codepage>(data[0] % 2);
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text = platform::DecodeText(bytes, page);
    if (!platform::IsValidUtf8(text)) std::abort();
    char field[16];
    platform::CopyField(field, text);
    if (!platform::IsValidUtf8(platform::FieldText(field))) std::abort();
    for (std::size_t n = 0; n <= text.size() && n < 40; ++n)
        if (!platform::IsValidUtf8(platform::CutUtf8(text, n))) std::abort();
    return 0;
}
