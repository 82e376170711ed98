#include "plant/store/HistoryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "plant/DataItems.h"
#include "plant/store/HistoryLock.h"
#include "plant/store/RecordFile.h"
#include "plant/store/TraceLog.h"
#include "platform/Files.h"
#include "platform/BinaryFile.h"
#include "platform/LittleEndian.h"
#include "platform/Text.h"

using platform::GetLE;
using platform::PutLE;

namespace {

constexpr std::string_view kMagic = "Log File00000000";
// The section sign, U+00A7, in UTF-8.
constexpr const char* kEscape = "\xC2\xA7";

} // namespace

const char* CHistoryFile::FolderName(int period)
{
    static const char* const names[] = {"Daily", "Weekly", "Monthly", "Yearly"};
    return period >= 0 && period < 4 ? names[period] : "";
}

std::filesystem::path CHistoryFile::Folder(const std::filesystem::path& root, int period)
{
    return root / "HistLog" / FolderName(period);
}

std::string CHistoryFile::FileStem(const SerialBytes& serial)
{
    // A byte that a name cannot keep as it is becomes the section sign and two
    // hex digits. No name held that sign before (its bytes are above 0x7F),
    // so a serial of kept bytes only, '%' and '_' included, keeps the name it
    // always had, and no two serials share one. Not '%XX': a serial "A%2F"
    // keeps that name, which "A/" would then take too; not a backslash, which
    // backup names use between folders.
    std::string stem;
    for (char c : serial.Significant()) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F || c == '/' || c == '\\')
            stem += platform::Format("%s%02X", kEscape, b);
        else
            stem += c;
    }
    return stem;
}

std::filesystem::path CHistoryFile::DataPath(const std::filesystem::path& root, int period, const SerialBytes& serial)
{
    return Folder(root, period) / (FileStem(serial) + ".dat");
}

std::string CHistoryFile::Header(bool threePhase)
{
    return std::string(kMagic) + (threePhase ? "2.00" : "1.10") + std::string(44, '0');
}

int CHistoryFile::RecordSizeOf(std::string_view version)
{
    if (version == "1.10")
        return kRecordSize;
    if (version == "2.00")
        return kRecordSize3P;
    return 0;
}

int CHistoryFile::RecordSizeOfHeader(std::string_view header)
{
    if (header.size() < 20 || header.substr(0, kMagic.size()) != kMagic)
        return 0;
    return RecordSizeOf(header.substr(16, 4));
}

HistRecord CHistoryFile::FromSample(const InvSample& s, const InvSample3P* block)
{
    // Every value is the one its data-item code gives for this kind of inverter.
    auto v = [&](int code) {
        return block ? CDataItems::GetSampleValue3P(s, *block, code) : CDataItems::GetSampleValue(s, code);
    };
    auto w = [&](int code) { return static_cast<uint16_t>(v(code)); };
    auto d = [&](int code) { return static_cast<uint32_t>(v(code)); };
    HistRecord r{};
    r.time = s.time;
    r.temperature = static_cast<int16_t>(v(kItemTemperature));
    r.Vpv = w(kItemVpv);
    r.Iac = w(kItemIacL1);
    r.Vac = w(kItemVacL1);
    r.Fac = w(kItemFacL1);
    r.Pac = w(kItemPac);
    r.warningCode = d(kItemWarning);
    r.ETotal = d(kItemETotal);
    r.hTotal = d(kItemHTotal3P);
    r.Vpv1 = w(kItemVpv1);
    r.Vpv2 = w(kItemVpv2);
    r.Vpv3 = w(kItemVpv3);
    r.Ipv1 = w(kItemIpv1);
    r.Ipv2 = w(kItemIpv2);
    r.Ipv3 = w(kItemIpv3);
    r.EToday = d(kItemEToday);
    const int iac[3] = {kItemIacL1, kItemIacL2, kItemIacL3};
    const int vac[3] = {kItemVacL1, kItemVacL2, kItemVacL3};
    const int ppv[3] = {kItemPpv1, kItemPpv2, kItemPpv3};
    const int pac[3] = {kItemPacL1, kItemPacL2, kItemPacL3};
    const int etotal[3] = {kItemETotalL1, kItemETotalL2, kItemETotalL3};
    for (int i = 0; block && i < 3; ++i) {
        r.IacL[i] = w(iac[i]);
        r.VacL[i] = w(vac[i]);
        r.Ppv[i] = w(ppv[i]);
        r.PacL[i] = w(pac[i]);
        r.ETotalL[i] = d(etotal[i]);
    }
    return r;
}

void CHistoryFile::Encode(const HistRecord& r, int recordSize, uint8_t* o)
{
    PutLE(o + 0, r.time.GetTime());
    PutLE(o + 8, r.temperature);
    PutLE(o + 10, r.Vpv);
    PutLE(o + 12, r.Iac);
    PutLE(o + 14, r.Vac);
    PutLE(o + 16, r.Fac);
    PutLE(o + 18, r.Pac);
    PutLE(o + 20, r.warningCode);
    PutLE(o + 24, r.ETotal);
    PutLE(o + 28, r.hTotal);
    const uint16_t words[6] = {r.Vpv1, r.Vpv2, r.Vpv3, r.Ipv1, r.Ipv2, r.Ipv3};
    for (int i = 0; i < 6; ++i)
        PutLE(o + 32 + 2 * i, words[i]);
    PutLE(o + 44, r.EToday);
    if (recordSize < kRecordSize3P)
        return;
    for (int i = 0; i < 3; ++i) {
        PutLE(o + 48 + 2 * i, r.IacL[i]);
        PutLE(o + 54 + 2 * i, r.VacL[i]);
        PutLE(o + 60 + 2 * i, r.Ppv[i]);
        PutLE(o + 66 + 2 * i, r.PacL[i]);
        PutLE(o + 72 + 4 * i, r.ETotalL[i]);
    }
}

HistRecord CHistoryFile::Decode(const uint8_t* in, int recordSize)
{
    HistRecord r{};
    r.time = CTime(GetLE<int64_t>(in));
    r.temperature = GetLE<int16_t>(in + 8);
    r.Vpv = GetLE<uint16_t>(in + 10);
    r.Iac = GetLE<uint16_t>(in + 12);
    r.Vac = GetLE<uint16_t>(in + 14);
    r.Fac = GetLE<uint16_t>(in + 16);
    r.Pac = GetLE<uint16_t>(in + 18);
    r.warningCode = GetLE<uint32_t>(in + 20);
    r.ETotal = GetLE<uint32_t>(in + 24);
    r.hTotal = GetLE<uint32_t>(in + 28);
    uint16_t* words[6] = {&r.Vpv1, &r.Vpv2, &r.Vpv3, &r.Ipv1, &r.Ipv2, &r.Ipv3};
    for (int i = 0; i < 6; ++i)
        *words[i] = GetLE<uint16_t>(in + 32 + 2 * i);
    r.EToday = GetLE<uint32_t>(in + 44);
    if (recordSize < kRecordSize3P)
        return r;
    for (int i = 0; i < 3; ++i) {
        r.IacL[i] = GetLE<uint16_t>(in + 48 + 2 * i);
        r.VacL[i] = GetLE<uint16_t>(in + 54 + 2 * i);
        r.Ppv[i] = GetLE<uint16_t>(in + 60 + 2 * i);
        r.PacL[i] = GetLE<uint16_t>(in + 66 + 2 * i);
        r.ETotalL[i] = GetLE<uint32_t>(in + 72 + 4 * i);
    }
    return r;
}

bool CHistoryFile::Append(const std::filesystem::path& root, const std::filesystem::path& dataPath, bool threePhase,
                          const HistRecord& record, std::string* why)
{
    auto fail = [why](std::string reason) {
        if (why)
            *why = std::move(reason);
        return false;
    };
    CHistoryLock lock(root);
    const std::string header = Header(threePhase);
    CRecordFile::ForAppend opened;
    if (!CRecordFile::OpenForAppend(root, dataPath, header, &opened, why))
        return false;
    platform::BinaryFile& file = opened.file;
    const int64_t size = opened.size;
    const CRecordFile::Head kind = opened.kind;
    std::string bytes;
    int64_t offset = 0;
    int recordSize = threePhase ? kRecordSize3P : kRecordSize;
    if (kind == CRecordFile::Head::kCut) {
        // No record yet: the header is written whole with the first.
        bytes = header;
    } else {
        // Each file keeps the record size of its own version.
        if (kind == CRecordFile::Head::kWhole)
            recordSize = RecordSizeOfHeader(opened.head);
        if (kind == CRecordFile::Head::kForeign || recordSize == 0)
            return fail("is not a history file");
        offset = kHeaderSize + (size - kHeaderSize) / recordSize * recordSize;
    }
    std::size_t at = bytes.size();
    bytes.resize(at + static_cast<std::size_t>(recordSize));
    Encode(record, recordSize, reinterpret_cast<uint8_t*>(bytes.data() + at));
    errno = 0;
    if (!file.WriteAt(offset, bytes.data(), bytes.size())) {
        std::string reason = platform::SystemReason("cannot be written");
        file.Truncate(offset);
        return fail(std::move(reason));
    }
    return true;
}
