// The DLU reply decoders on replies of any length: nothing is read beyond
// the reply, nothing written beyond an output, and what is taken is sound.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/support/DluFuzzCheck.h"
#include "plant/comm/DluReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t which = data[0];
    const size_t capacity = data[1] % 24;
    // An exact copy, so that the sanitizer sees a read past the reply.
    std::vector<uint8_t> reply(data + 2, data + size);
    const uint8_t* d = reply.empty() ? nullptr : reply.data();
    uint8_t dummy = 0;
    if (!d)
        d = &dummy;  // a decoder of an empty reply must not read it
    const size_t n = reply.size();
    using D = DluReceiveResult;
    switch (which % 5) {
    case 0: {
        DluHelloInfo info{};
        D r = CDluReplies::DecodeHello(d, n, info);
        // A name with a control byte makes the reply malformed.
        Check(r == D::Ok || r == D::TooShort || r == D::WrongReply);
        Check(r != D::Ok || (info.inverterCount >= 0 && info.inverterCount <= 255));
        break;
    }
    case 1: {
        auto inv = std::make_unique<InvRecord>();
        D r = CDluReplies::DecodeInverterInfo(d, n, which & 0x80 ? nullptr : inv.get());
        Check(r == D::Ok || r == D::TooShort || r == D::WrongReply);
        if (r == D::Ok && !(which & 0x80)) {
            Check(inv->dataDescCount == (inv->threePhase ? 48 : 32));
            Check(inv->paramDescCount == 32);
            // Requests name the inverter by its serial's bytes as sent: they read as its serial.
            Check(std::memcmp(inv->deviceSerial.bytes, d + 17, strnlen(inv->deviceSerial.bytes, 16)) == 0);
            char text[16];
            Check(NormalizeSerial(text, inv->deviceSerial.bytes, 16) && std::memcmp(text, inv->serial, 16) == 0);
        }
        break;
    }
    case 2: {
        InvSample s{};
        InvSample3P b{};
        uint8_t state = 0xEE;
        D r = CDluReplies::DecodeRealtime(d, n, &s, which & 0x80 ? &b : nullptr, &state);
        Check(r == D::Ok || r == D::TooShort || r == D::BadTime);
        if (r == D::Ok) {
            Check(CDluReplies::IsSampleTimeValid(s.time.GetTime()));
            Check(state == kLinkOnline || state == kLinkOffline);
        } else {
            Check(state == 0xEE && s.time.GetTime() == 0);
        }
        break;
    }
    case 3: {
        std::vector<uint8_t> words(capacity + 4, 0xA5);
        D r = CDluReplies::DecodeParamWords(d, n, words.data(), capacity);
        Check(r == D::Ok || r == D::TooShort);
        for (size_t i = capacity; i < words.size(); ++i)
            Check(words[i] == 0xA5);
        break;
    }
    default: {
        uint32_t used = 1, free = 2;
        D r = CDluReplies::DecodeMemoryStatus(d, n, &used, &free);
        Check(r == D::Ok || r == D::TooShort);
        Check(r == D::Ok || (used == 1 && free == 2));
        break;
    }
    }
    return 0;
}
