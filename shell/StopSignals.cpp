#include "shell/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Written by the handler, read by the event loop; one set of handlers per process.
int g_pipe[2] = {-1, -1};

void OnStopSignal(int signal)
{
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    (void)!::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void SetAction(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kStopSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

CStopSignals::CStopSignals(std::function<void(int)> onStop) : m_onStop(std::move(onStop))
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        int signal = 0;
        for (ssize_t n; (n = ::read(g_pipe[0], bytes, sizeof bytes)) > 0;) {
            if (signal == 0)
                signal = bytes[0];
        }
        if (signal != 0)
            m_onStop(signal);
    });
    SetAction(OnStopSignal);
}

const char* CStopSignals::Name(int signal)
{
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

CStopSignals::~CStopSignals()
{
    if (!m_notifier)
        return;
    SetAction(SIG_DFL);
    m_notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}
