#pragma once
// SIGTERM, SIGINT and SIGHUP as a request to close, carried into the Qt
// event loop through a pipe: the handler only writes the signal's number as
// a byte, the loop does the rest, so that the program closes as it does by
// its own menu.
#include <functional>
#include <memory>

class QSocketNotifier;

class CStopSignals {
public:
    // onStop runs in the event loop after one of the signals came, with
    // that signal.
    explicit CStopSignals(std::function<void(int)> onStop);
    // The signals get their default actions back.
    ~CStopSignals();
    CStopSignals(const CStopSignals&) = delete;
    CStopSignals& operator=(const CStopSignals&) = delete;

    // "SIGTERM", "SIGINT" or "SIGHUP".
    static const char* Name(int signal);

private:
    std::function<void(int)> m_onStop;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
