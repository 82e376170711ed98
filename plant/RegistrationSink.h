#pragma once
// Where a worker reports a device it has just registered, so that the
// device's saved settings are laid over its record.
#include "plant/Records.h"

class IRegistrationSink {
public:
    virtual void InverterRegistered(InvRecord* inv) = 0;
    virtual void DluRegistered(DluRecord* dlu) = 0;

protected:
    ~IRegistrationSink() = default;
};
