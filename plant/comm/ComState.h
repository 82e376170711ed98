#pragma once
// States of a COM worker, also the results of its scheduler. A state that
// receives a reply gives its number to the reply check as its step.
#include <cstdint>

enum ComState : int32_t {
    kComSchedule = 0,          // ask the scheduler what comes next
    kComBroadcast = 1,
    kComBroadcastReply = 2,
    kComRegister = 3,          // give the answering serial a bus address
    kComRegisterReply = 4,
    kComReadDataDesc = 5,
    kComDataDescReply = 6,
    kComReadParamDesc = 7,
    kComParamDescReply = 8,
    kComCyclicReply = 10,      // a check step only: the cyclic read receives within its state
    kComReadParamValues = 11,
    kComParamValuesReply = 12,
    kComWriteParam = 13,
    kComWriteParamReply = 14,
    kComReadIdentity = 15,
    kComIdentityReply = 16,
    kComRemove = 17,
    kComRemoveReply = 18,
    kComReset = 21,
    kComResetReply = 22,
    kComPowerFactor = 23,
    kComPowerFactorReply = 24,
    kComPowerLimit = 25,
    kComPowerLimitReply = 32,
    kComTakeSerial = 128,      // keep the serial of a broadcast answer
    kComCyclicRead = 129,
};
