// The PVOutput service's reply, as it reaches the trace log: cut on the way
// in (the transfer keeps at most the reply limit) and made into one message.
// The message holds the reply's text up to its first zero byte, at most the
// limit, and a reply in UTF-8 stays UTF-8 (no character is cut in two).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/support/SettingsWorkDir.h"
#include "plant/store/PVOutputUploader.h"
#include "platform/HttpGet.h"
#include "platform/Text.h"

namespace {

constexpr std::string_view kPrefix = "PVOutput Message:";

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void CheckMessage(std::string_view reply)
{
    const std::string line = CPVOutputUploader::MessageLine(reply);
    Check(line.compare(0, kPrefix.size(), kPrefix) == 0);
    const std::string_view text = std::string_view(line).substr(kPrefix.size());
    const std::string_view whole = reply.substr(0, reply.find('\0'));
    Check(text.size() <= CPVOutputUploader::kMaxReply);
    Check(whole.compare(0, text.size(), text) == 0);
    Check(text.find('\0') == std::string_view::npos);
    if (platform::IsValidUtf8(whole))
        Check(platform::IsValidUtf8(text));
    // Nothing whole is dropped: at most the bytes of one character go.
    Check(text.size() + 3 >= std::min(whole.size(), CPVOutputUploader::kMaxReply));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SettingsWorkDir here;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    CheckMessage(reply);
    // The same bytes through the transfer, as a local file.
    SettingsWorkDir::Write("reply.txt", reply);
    const platform::HttpReply got =
        platform::HttpGet("file://" + (SettingsWorkDir::Path() / "reply.txt").string(), {}, CPVOutputUploader::kMaxReply);
    Check(got.ok);
    Check(got.body.size() <= CPVOutputUploader::kMaxReply);
    Check(reply.compare(0, got.body.size(), got.body) == 0);
    CheckMessage(got.body);
    const std::string_view whole = reply.substr(0, reply.find('\0'));
    if (platform::IsValidUtf8(whole))
        Check(platform::IsValidUtf8(CPVOutputUploader::MessageLine(got.body)));
    return 0;
}
