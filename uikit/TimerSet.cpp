#include "uikit/TimerSet.h"

#include <QTimer>

TimerSet::TimerSet() = default;
TimerSet::~TimerSet() = default;

void TimerSet::Set(unsigned id, int periodMs, std::function<void(unsigned)> onTimer)
{
    auto& timer = m_timers[id];
    if (!timer)
        timer = std::make_unique<QTimer>();
    timer->disconnect();
    QObject::connect(timer.get(), &QTimer::timeout, [id, onTimer] { onTimer(id); });
    timer->start(periodMs);
}

void TimerSet::Kill(unsigned id)
{
    auto it = m_timers.find(id);
    if (it != m_timers.end())
        it->second->stop();
}

void TimerSet::KillAll()
{
    for (auto& [id, timer] : m_timers)
        timer->stop();
}

bool TimerSet::IsRunning(unsigned id) const
{
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}
