#pragma once
// Small history and error history files for the tests of the export and
// error-list tables, and of the dialogs that show them.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plant/Records.h"
#include "plant/store/ErrorHistoryFile.h"
#include "platform/Time.h"

namespace table_test {

inline HistRecord Record(CTime t, int n)
{
    HistRecord r{};
    r.time = t;
    r.temperature = int16_t(n % 3 == 0 ? -5 - n : 250 + n);  // some below zero
    r.Iac = uint16_t(10 * n + 3);
    r.Vac = uint16_t(2300 + n);
    r.Fac = uint16_t(4998 + n);
    r.Pac = uint16_t(1000 + n);
    r.ETotal = uint32_t(123456 + n);
    r.EToday = uint32_t(1234 + n);
    r.hTotal = uint32_t(5000 + n);
    r.Vpv1 = uint16_t(3500 + n), r.Vpv2 = uint16_t(3400 + n), r.Vpv3 = 0;
    r.Ipv1 = uint16_t(50 + n), r.Ipv2 = uint16_t(40 + n), r.Ipv3 = 0;
    r.IacL[0] = r.Iac, r.IacL[1] = uint16_t(20 + n), r.IacL[2] = uint16_t(30 + n);
    r.VacL[0] = r.Vac, r.VacL[1] = uint16_t(2310 + n), r.VacL[2] = uint16_t(2320 + n);
    return r;
}

inline InvErrRecord Event(const char* serial, CTime start, CTime end, uint16_t code, uint32_t bits, uint16_t v1 = 0,
                          uint16_t v2 = 0, uint16_t v3 = 0)
{
    InvErrRecord r{};
    std::memcpy(r.serial, serial, strnlen(serial, sizeof r.serial)); // may fill all 16 bytes
    r.start = start.GetTime();
    r.end = end.GetTime();
    r.code = code;
    r.errorBits = bits;
    r.value1 = v1, r.value2 = v2, r.value3 = v3;
    return r;
}

// An error history file of the events.
inline std::string ErrorFile(const std::vector<InvErrRecord>& events)
{
    std::string bytes = CErrorHistoryFile::Header();
    for (const InvErrRecord& e : events) {
        uint8_t buf[48];
        CErrorHistoryFile::Encode(e, buf);
        bytes.append(reinterpret_cast<const char*>(buf), 48);
    }
    return bytes;
}

} // namespace table_test
