#pragma once
// Proof that something did NOT happen on the event loop: instead of waiting a
// fixed time, run the loop until a timer as short as any under test has fired
// several times, so that every timer due as soon has had its turn.
#include <QObject>
#include <QTest>
#include <QTimer>

namespace testing_support {

inline bool LetTimersFire(int times = 20)
{
    int fired = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] { ++fired; });
    probe.start();
    return QTest::qWaitFor([&] { return fired >= times; }, 30000);
}

} // namespace testing_support
