#pragma once
// Where a worker hands over a sample it has decoded.
#include <cstdint>

#include "plant/Records.h"

class ISampleSink {
public:
    // Drops a repeat (result 0); else records the sample (result 1).
    virtual uint32_t StoreSample(InvRecord* inv, const InvSample* sample, const InvSample3P* block) = 0;

protected:
    ~ISampleSink() = default;
};
