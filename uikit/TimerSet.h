#pragma once
#include <functional>
#include <map>
#include <memory>

class QTimer;

// Numbered timers of one window, in the manner of SetTimer and KillTimer:
// setting an id that runs already restarts it with the new period.
class TimerSet {
public:
    TimerSet();
    ~TimerSet();
    TimerSet(const TimerSet&) = delete;
    TimerSet& operator=(const TimerSet&) = delete;

    void Set(unsigned id, int periodMs, std::function<void(unsigned)> onTimer);
    void Kill(unsigned id);
    void KillAll();
    bool IsRunning(unsigned id) const;

private:
    std::map<unsigned, std::unique_ptr<QTimer>> m_timers;
};
