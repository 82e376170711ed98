// The document's side of the RS-485 buses: the COM workers, the decoding of
// cyclic data into samples and the parameter-write queues.
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "plant/CorvantaDoc.h"
#include "plant/comm/ComWorker.h"
#include "platform/Text.h"

bool NormalizeSerial(char (&serial)[16], const void* bytes, std::size_t n)
{
    const char* in = static_cast<const char*>(bytes);
    std::size_t len = strnlen(in, n < 16 ? n : 16);
    while (len > 0 && in[len - 1] == ' ')
        --len;
    std::memset(serial, 0, sizeof serial);
    const std::string_view text(in, len);
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return false;
    if (platform::IsValidUtf8(text)) {
        std::memcpy(serial, in, len); // as it came: a serial may fill all 16 bytes
    } else {
        const std::string decoded = platform::DecodeText(text, platform::Codepage::Windows1252);
        const std::string_view cut = platform::CutUtf8(decoded, sizeof serial);
        std::memcpy(serial, cut.data(), cut.size());
    }
    return true;
}

void CCorvantaDoc::StartComWorker(int32_t index)
{
    JoinComWorker(index);
    m_comWorkers[index] = StartWorker(platform::Format("COM worker %d", index), [this, index] { ComPollLoop(index); });
}

void CCorvantaDoc::JoinComWorker(int32_t index)
{
    if (m_comWorkers[index] == 0)
        return;
    platform::StoreShared(m_comRetire[index], 1);
    m_workers.Join(m_comWorkers[index]);
    m_comWorkers[index] = 0;
    platform::StoreShared(m_comRetire[index], 0);
}

void CCorvantaDoc::StopComWorker(int32_t index)
{
    if (index >= 0 && index < kMaxComChannels)
        JoinComWorker(index);
}

uint32_t CCorvantaDoc::ComPollLoop(int32_t index)
{
    if (index < 0 || index >= kMaxComChannels)
        return 1;
    CComWorker worker(*this, index, &m_comRetire[index]);
    return worker.Run();
}

void CCorvantaDoc::BuildCyclicSample(const Rs485Frame& reply, const InvRecord& inv, InvSample& sample,
                                     InvSample3P& block) const
{
    sample = {};
    block = {};
    sample.time = CTime::GetCurrentTime();
    uint8_t codes[sizeof inv.dataDesc];
    int count;
    bool threePhase;
    {
        auto lock = Lock();
        std::memcpy(codes, inv.dataDesc, sizeof codes);
        count = inv.dataDescCount;
        threePhase = inv.threePhase != 0;
    }
    // Values beyond the description have no code and are left out.
    int n = std::min(reply.length / 2, count);
    for (int i = 0; i < n; ++i) {
        auto value = static_cast<uint16_t>(reply.data[2 * i] << 8 | reply.data[2 * i + 1]);
        int code = codes[i];
        SetSampleField(code, value, sample);
        if (!threePhase || code < 65)
            continue;
        // Per-phase codes: L1's code, plus 64 for L2, plus 128 for L3.
        int phase = (code - 65) / 64;
        if (phase > 2)
            continue;
        switch (code - 64 * phase) {
        case kItemIacL1: block.Iac[phase] = value; break;
        case kItemVacL1: block.Vac[phase] = value; break;
        case kItemFacL1: block.Fac[phase] = value; break;
        case kItemPacL1: block.Pac[phase] = value; break;
        case kItemETotalL1:
            // Code 72 is the low word of E-Total; L1 has no energy code of its own.
            if (phase > 0)
                block.ETotal[phase] = value;
            break;
        default: break;
        }
    }
    if (sample.errorBits != 0 && sample.mode == kModeWait)
        sample.mode = kModeFault;
}

uint32_t CCorvantaDoc::DecodeCyclicData(int32_t index, const Rs485Frame& reply, InvRecord* inv)
{
    if (!inv)
        return 0;
    {
        // A reply read before the description would store a sample of zeros.
        auto lock = Lock();
        if (inv->dataDescCount == 0)
            return 0;
    }
    InvSample sample;
    InvSample3P block;
    BuildCyclicSample(reply, *inv, sample, block);
    return StoreSample(inv, &sample, inv->threePhase ? &block : nullptr);
}

uint32_t CCorvantaDoc::QueueParamWrite(InvRecord* inv, uint16_t code, uint16_t value)
{
    if (!inv)
        return 0;
    auto lock = Lock();
    ParamWriteQueue& q = inv->writeQueue;
    if (q.count >= 10)
        return 0;
    q.entries[q.putIndex] = {code, value};
    q.putIndex = (q.putIndex + 1) % 10;
    platform::StoreShared(q.count, q.count + 1);
    WakeDluWorkers();
    return 1;
}

uint32_t CCorvantaDoc::WithdrawParamWrite(InvRecord* inv, uint16_t code, uint16_t value)
{
    if (!inv)
        return 0;
    auto lock = Lock();
    ParamWriteQueue& q = inv->writeQueue;
    const int count = std::clamp(q.count, 0, 10);
    const int get = ((q.getIndex % 10) + 10) % 10;
    for (int k = count - 1; k >= 0; --k) {
        const int at = (get + k) % 10;
        if (q.entries[at].code != code || q.entries[at].value != value)
            continue;
        // Close the gap: the entries behind it move up by one.
        for (int j = k; j + 1 < count; ++j)
            q.entries[(get + j) % 10] = q.entries[(get + j + 1) % 10];
        q.putIndex = (get + count - 1) % 10;
        platform::StoreShared(q.count, count - 1);
        return 1;
    }
    return 0;
}

uint32_t CCorvantaDoc::PeekParamWrite(InvRecord* inv, uint16_t* code, uint16_t* value)
{
    if (!inv)
        return 0;
    auto lock = Lock();
    const ParamWriteQueue& q = inv->writeQueue;
    if (q.count <= 0)
        return 0;
    *code = q.entries[q.getIndex].code;
    *value = q.entries[q.getIndex].value;
    return 1;
}

void CCorvantaDoc::PopParamWrite(InvRecord* inv)
{
    if (!inv)
        return;
    auto lock = Lock();
    ParamWriteQueue& q = inv->writeQueue;
    // An empty queue stays empty; its get index must not run ahead of the put index.
    if (q.count <= 0)
        return;
    platform::StoreShared(q.count, q.count - 1);
    q.getIndex = (q.getIndex + 1) % 10;
}
