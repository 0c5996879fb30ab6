#pragma once

// Without a display, Qt's platform plugin prints several lines and aborts with a
// core dump. While a guard is held, Qt's messages are kept back; a fatal one is
// reported as one line on standard error and the process exits with status 1.
// Released, the guard passes on what it kept.
class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    void Release();
};
