#include "plant/PlantStore.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "plant/store/TraceLog.h"
#include "platform/Files.h"
#include "platform/Text.h"

using platform::StoreShared;

bool SerialMatches(const char (&serial)[16], const char* key)
{
    return key && platform::FieldText(serial) == std::string_view(key);
}

std::string_view SerialBytes::Significant() const
{
    std::size_t len = strnlen(bytes, sizeof bytes);
    while (len > 0 && bytes[len - 1] == ' ')
        --len;
    return {bytes, len};
}

void DeviceSerial(SerialBytes& serial, const void* bytes, std::size_t n)
{
    const char* in = static_cast<const char*>(bytes);
    serial = {};
    std::memcpy(serial.bytes, in, strnlen(in, n < 16 ? n : 16));
}

SerialBytes SerialBytesOfText(std::string_view text)
{
    SerialBytes serial;
    DeviceSerial(serial, text.data(), text.size());
    return serial;
}

namespace {

template <class Record>
SerialBytes OwnSerialBytes(const Record& record)
{
    return record.deviceSerial.Empty() ? SerialBytesOfText(platform::FieldText(record.serial)) : record.deviceSerial;
}

} // namespace

SerialBytes DeviceSerialOf(const InvRecord& record)
{
    return OwnSerialBytes(record);
}

SerialBytes DeviceSerialOf(const DluRecord& record)
{
    return OwnSerialBytes(record);
}

bool IsSameDevice(const InvRecord& record, const SerialBytes& deviceSerial)
{
    if (!record.deviceSerial.Empty())
        return record.deviceSerial == deviceSerial;
    char serial[16];
    return NormalizeSerial(serial, deviceSerial.bytes, sizeof deviceSerial.bytes)
           && std::memcmp(record.serial, serial, sizeof serial) == 0;
}

bool NormalizeSerial(char (&serial)[16], const void* bytes, std::size_t n)
{
    SerialBytes sent;
    DeviceSerial(sent, bytes, n);
    const std::string_view text = sent.Significant();
    std::memset(serial, 0, sizeof serial);
    if (std::any_of(text.begin(), text.end(), platform::IsControlByte))
        return false;
    if (platform::IsValidUtf8(text)) {
        std::memcpy(serial, text.data(), text.size()); // as it came: a serial may fill all 16 bytes
    } else {
        const std::string decoded = platform::DecodeText(text, platform::Codepage::Windows1252);
        std::string_view cut = platform::CutUtf8(decoded, sizeof serial);
        while (!cut.empty() && cut.back() == ' ')
            cut.remove_suffix(1); // the cut may end on blanks: one model, one section
        std::memcpy(serial, cut.data(), cut.size());
    }
    return true;
}

CPlantStore::CPlantStore()
    : m_rootDir(platform::CurrentDirectory())
{
    for (auto& d : dlus)
        d = {};
    for (auto& inv : inverters)
        inv = {};
    for (auto& l : tcpLinks)
        l = {};
    for (auto& g : graphInverters)
        g = {};
    for (auto& g : groups)
        g = {};
    for (auto& c : comChannels)
        c = {};
    for (auto& f : extraFrames)
        f = {};
    std::memset(portInverters, 0, sizeof portInverters);
    for (auto& n : portInverterCount)
        n = 0;
    for (auto& m : modelParas)
        m = {};
    for (auto& m : modelChannels)
        m = {};
    recordSettings = {};
    pvOutput = {};
    report = {};
    std::memset(smsTestText, 0, sizeof smsTestText);
}

uint32_t CPlantStore::IsComPortConfigured(uint32_t portNo) const
{
    if (portNo == 0)
        return 0;
    auto lock = Lock(); // the settings dialog may be changing the table
    for (int i = 0; i < comChannelCount && i < kMaxComChannels; ++i)
        if (comChannels[i].portNo == portNo)
            return 1;
    return 0;
}

uint32_t CPlantStore::IsTcpLinkConfigured(uint32_t address) const
{
    auto lock = Lock();
    for (int i = 0; i < tcpLinkCount && i < kMaxTcpLinks; ++i)
        if (tcpLinks[i].ip == address)
            return 1;
    return 0;
}

InvRecord* CPlantStore::FindDeviceBySerial(const char* serial)
{
    if (!serial)
        return nullptr;
    auto lock = Lock();
    for (int i = 0; i < inverterCount; ++i)
        if (SerialMatches(inverters[i].serial, serial))
            return &inverters[i];
    return nullptr;
}

void CPlantStore::PrepareNewDevice(InvRecord& inv)
{
    inv.lastFaultMode = 0xFFFF;
    inv.lastStateDrawn = -1;
}

InvRecord* CPlantStore::FindOrAddDevice(const char* serial)
{
    if (!serial)
        return nullptr;
    return FindOrAdd([&] { return FindDeviceBySerial(serial); }, serial);
}

InvRecord* CPlantStore::FindDeviceByDeviceSerial(const SerialBytes& deviceSerial)
{
    auto lock = Lock();
    for (int i = 0; i < inverterCount; ++i)
        if (IsSameDevice(inverters[i], deviceSerial))
            return &inverters[i];
    return nullptr;
}

InvRecord* CPlantStore::FindOrAddDeviceByDeviceSerial(const SerialBytes& deviceSerial)
{
    char serial[16];
    NormalizeSerial(serial, deviceSerial.bytes, sizeof deviceSerial.bytes);
    return FindOrAdd([&] { return FindDeviceByDeviceSerial(deviceSerial); }, std::string(platform::FieldText(serial)));
}

InvRecord* CPlantStore::FindOrAdd(const std::function<InvRecord*()>& find, const std::string& serial)
{
    {
        auto lock = Lock();
        if (InvRecord* found = find())
            return found;
        if (inverterCount < kMaxInverters)
            return &inverters[inverterCount++];
    }
    // A full table refuses the newcomer rather than handing out a record in use.
    TraceLog(platform::Format("inverter table full, %s refused\n", serial.c_str()));
    return nullptr;
}

InvRecord* CPlantStore::FindDevice(const char* key)
{
    if (!key)
        return nullptr;
    auto lock = Lock();
    for (int i = 0; i < inverterCount; ++i) {
        InvRecord& inv = inverters[i];
        if (key[0] != '\0' && platform::FieldText(inv.alias) == key)
            return &inv;
        if (SerialMatches(inv.serial, key))
            return &inv;
    }
    return nullptr;
}

DluRecord* CPlantStore::FindDluOfDevice(const char* serial)
{
    if (!serial)
        return nullptr;
    auto lock = Lock();
    for (int d = 0; d < dluCount; ++d) {
        DluRecord& dlu = dlus[d];
        for (int i = 0; i < dlu.inverterCount && i < kMaxDluInverters; ++i)
            if (dlu.inverters[i] && SerialMatches(dlu.inverters[i]->serial, serial))
                return &dlu;
    }
    return nullptr;
}

int CPlantStore::FindDluByDeviceSerial(const SerialBytes& deviceSerial) const
{
    auto lock = Lock();
    for (int d = 0; d < dluCount && d < kMaxDlus; ++d)
        if (DeviceSerialOf(dlus[d]) == deviceSerial)
            return d;
    return -1;
}

int CPlantStore::NewestRingIndex(int32_t writeIndex)
{
    return writeIndex <= 0 || writeIndex >= kSampleRing ? kSampleRing - 1 : writeIndex - 1;
}

uint32_t CPlantStore::QueueParamWrite(InvRecord* inv, uint16_t code, uint16_t value)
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

uint32_t CPlantStore::WithdrawParamWrite(InvRecord* inv, uint16_t code, uint16_t value)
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

uint32_t CPlantStore::PeekParamWrite(InvRecord* inv, uint16_t* code, uint16_t* value)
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

void CPlantStore::PopParamWrite(InvRecord* inv)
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

void CPlantStore::ReconnectAllDevices()
{
    {
        auto lock = Lock();
        for (int d = 0; d < dluCount && d < kMaxDlus; ++d)
            StoreShared(dlus[d].reconnectRequest, kRequestPending);
    }
    WakeDluWorkers();
}

void CPlantStore::ReregisterAllDevices()
{
    {
        auto lock = Lock();
        for (int d = 0; d < dluCount && d < kMaxDlus; ++d)
            StoreShared(dlus[d].reregisterRequest, kRequestPending);
    }
    WakeDluWorkers();
}

void CPlantStore::TraceLog(const std::string& text) const
{
    CTraceLog::Append(m_rootDir, text);
}
