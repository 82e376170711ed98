#pragma once
// Qt's X11 platform ends the program with exit(1) from inside the event loop
// when the display connection breaks (a logout, a dropped remote session,
// the X server killed). exit() then runs the destructors of the static
// objects while the workers still run on some of them, and the document's
// close, reached through the application's destructor, hangs on an event
// that is already gone. The thread_local objects of the thread that calls
// exit() are destroyed before any static one; an armed guard is one of the
// main thread's, so it gets its turn first.
#include <functional>

class CExitGuard {
public:
    // From now until Disarm, an exit() of the calling thread first runs
    // onExit and then ends the process at once with status 1, skipping the
    // static objects' destructors.
    static void Arm(std::function<void()> onExit);
    static void Disarm();
};
