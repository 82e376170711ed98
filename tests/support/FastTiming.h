#pragma once
#include "plant/Timing.h"

namespace testing_support {

// Worker timing without its pauses, for tests that run the workers against
// the simulators.
inline void NoPauses(Timing& t)
{
    t.workerStartPause = 0;
    t.tcpStopWait = 0;
    t.workerSleep = 0;
    t.tcpRetryPause = 0;
    t.tcpConnectSettle = 0;
    t.dluIdleWaitMax = 0;
}

} // namespace testing_support
