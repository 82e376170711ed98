#pragma once
// Helpers shared by the store tests: documents with inverters, samples and
// raw little-endian reads of the files they write.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "plant/CorvantaDoc.h"

namespace store_test {

inline InvRecord* AddInverter(CCorvantaDoc& doc, const char* serial, bool threePhase = false)
{
    InvRecord* inv = doc.FindOrAddDevice(serial);
    std::memset(inv->serial, 0, sizeof inv->serial);
    std::memcpy(inv->serial, serial, std::min<size_t>(std::strlen(serial), 16));
    inv->threePhase = threePhase ? 1 : 0;
    return inv;
}

inline InvSample Sample(CTime t, uint16_t mode = 1, uint16_t warning = 0, uint32_t errorBits = 0)
{
    InvSample s{};
    s.time = t;
    s.mode = mode;
    s.warningCode = warning;
    s.errorBits = errorBits;
    return s;
}

inline uint32_t Store(CCorvantaDoc& doc, InvRecord* inv, const InvSample& sample, const InvSample3P* block = nullptr)
{
    return doc.StoreSample(inv, &sample, block);
}

template <class T>
T At(const std::string& bytes, size_t offset)
{
    T v{};
    if (offset + sizeof v <= bytes.size())
        std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// Occurrences of part in text.
inline size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace store_test
