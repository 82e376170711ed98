#pragma once
// SIGTERM, SIGINT and SIGHUP as a request to close, carried into the Qt
// event loop through a pipe: the handler only writes a byte, the loop does
// the rest, so that the program closes as it does by its own menu.
#include <functional>
#include <memory>

class QSocketNotifier;

class CStopSignals {
public:
    // onStop runs in the event loop after one of the signals came.
    explicit CStopSignals(std::function<void()> onStop);
    // The signals get their default actions back.
    ~CStopSignals();
    CStopSignals(const CStopSignals&) = delete;
    CStopSignals& operator=(const CStopSignals&) = delete;

private:
    std::function<void()> m_onStop;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
