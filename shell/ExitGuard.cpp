#include "shell/ExitGuard.h"

#include <unistd.h>

#include <cstdio>

namespace {

struct Guard {
    std::function<void()> onExit;

    ~Guard()
    {
        if (!onExit)
            return;
        const std::function<void()> run = std::move(onExit);
        onExit = nullptr;
        run();
        std::fflush(nullptr);
        ::_exit(1);
    }
};

thread_local Guard t_guard;

} // namespace

void CExitGuard::Arm(std::function<void()> onExit)
{
    t_guard.onExit = std::move(onExit);
}

void CExitGuard::Disarm()
{
    t_guard.onExit = nullptr;
}
