// The readers of RS-485 replies on any data: the data and parameter
// descriptions, the parameter values, the cyclic data that becomes a sample,
// the serial and model texts of broadcast answers and identities, and the
// power-factor data built from the dialog's values.
// Input: flags, a description length and codes, then the reply's data.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <filesystem>
#include <memory>

#include "fuzz/support/ComDocFolder.h"
#include "platform/Text.h"
#include "plant/CorvantaDoc.h"
#include "plant/comm/ComWorker.h"
#include "plant/comm/CommProto.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

CCorvantaDoc& Doc()
{
    // Never destroyed: the process-wide events it uses end before function
    // statics would. It reads no file after it is made.
    static CComDocFolder* folder = new CComDocFolder();
    static CCorvantaDoc& doc = []() -> CCorvantaDoc& {
        CCorvantaDoc& made = folder->NewDocument("");
        std::filesystem::remove_all(folder->Path());
        return made;
    }();
    return doc;
}

Rs485Frame Frame(const uint8_t* bytes, std::size_t n)
{
    Rs485Frame f{};
    f.length = static_cast<uint8_t>(std::min<std::size_t>(n, 255));
    std::memcpy(f.data, bytes, f.length);
    return f;
}

void CheckSerial(const uint8_t* bytes, std::size_t n)
{
    char serial[16];
    const bool taken = NormalizeSerial(serial, bytes, n);
    // The device's own bytes, which tell devices apart, give the same text.
    SerialBytes sent;
    char again[16];
    DeviceSerial(sent, bytes, n);
    Check(NormalizeSerial(again, sent.bytes, 16) == taken && std::memcmp(again, serial, 16) == 0);
    const std::size_t len = strnlen(serial, 16);
    for (std::size_t k = len; k < 16; ++k)
        Check(serial[k] == 0);
    if (!taken) {
        Check(len == 0);  // a text with a control byte is refused whole
        return;
    }
    const std::string_view text(serial, len);
    Check(platform::IsValidUtf8(text));
    Check(len == 0 || serial[len - 1] != ' ');
    for (char c : text)
        Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    // Text that came as UTF-8 is kept byte for byte.
    std::size_t in = strnlen(reinterpret_cast<const char*>(bytes), std::min<std::size_t>(n, 16));
    while (in > 0 && bytes[in - 1] == ' ')
        --in;
    if (platform::IsValidUtf8(std::string_view(reinterpret_cast<const char*>(bytes), in))) {
        Check(len == in);
        Check(std::memcmp(serial, bytes, len) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    const std::size_t descLength = std::min<std::size_t>(data[1], size - 2);
    const uint8_t* desc = data + 2;
    const uint8_t* reply = desc + descLength;
    const std::size_t replyLength = size - 2 - descLength;

    auto inv = std::make_unique<InvRecord>();
    inv->threePhase = flags & 1;
    CCommProto::DecodeDataDesc(Frame(desc, descLength), *inv);
    Check(inv->dataDescCount == std::min<std::size_t>(descLength, sizeof inv->dataDesc));
    for (std::size_t k = inv->dataDescCount; k < sizeof inv->dataDesc; ++k)
        Check(inv->dataDesc[k] == 0);
    CCommProto::DecodeParamDesc(Frame(desc, descLength), *inv);
    Check(inv->paramDescCount == std::min<std::size_t>(descLength, sizeof inv->paramDesc));

    const Rs485Frame values = Frame(reply, replyLength);
    CCommProto::DecodeParamValues(values, *inv);
    for (int w = 0; w < 10; ++w) {
        bool named = false;
        for (int k = 0; k < std::min<int>(inv->paramDescCount, values.length / 2); ++k)
            named = named || (inv->paramDesc[k] & 63) == w;
        Check(named || inv->paramWords[w] == 0);
    }

    InvSample sample;
    InvSample3P block;
    CComWorker::BuildCyclicSample(Doc(), values, *inv, sample, block);
    // E-Total's low word never poses as L1's energy; error bits in Wait mean a fault.
    Check(block.ETotal[0] == 0);
    Check(sample.errorBits == 0 || sample.mode != kModeWait);
    if (!inv->threePhase) {
        const InvSample3P none = {};
        Check(std::memcmp(&block, &none, sizeof block) == 0);
    }
    for (int code = 0; code < 256; ++code) {
        (void)CDataItems::GetSampleValue(sample, code);
        (void)CDataItems::GetSampleValue3P(sample, block, code);
    }

    CheckSerial(reply, replyLength);
    if (replyLength >= 60) {
        CheckSerial(reply + 12, 16); // model of an identity
        CheckSerial(reply + 44, 16); // serial of an identity
    }

    // Power-factor data from any values the dialog might hold.
    double pf[8] = {};
    std::memcpy(pf, reply, std::min<std::size_t>(replyLength, sizeof pf));
    uint8_t out[8];
    const int n = CCommProto::PowerFactorData(flags >> 1, pf, out);
    Check(n == -1 || (n >= 0 && n <= 8));
    return 0;
}
