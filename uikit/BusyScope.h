#pragma once

// While a command handler works or waits on the window thread: a wait
// cursor, the user's mouse and keys refused, and the windows kept painting
// and their timers running between the handler's steps, so that no other
// command can start and nothing looks frozen. Scopes nest; without an
// application on this thread they do nothing.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // Whether events can be handled here: an application runs on this thread.
    static bool CanPump();
    // Handles the events due now (paint, timers, posted events).
    static void Pump();
    // Handles events as they come for ms, sleeping in between.
    static void PumpFor(int ms);
    // Whether a scope is open, so that input is refused.
    static bool IsActive();

private:
    bool m_gated = false;
};
