#pragma once

// When Qt finds no platform it can show windows on, it prints several lines and
// aborts with a core dump. While a guard is held, Qt's messages are kept back; a
// fatal one is reported on standard error as one line that says what failed (no
// such platform plugin, no Wayland compositor, an X display that cannot be
// opened), and the process exits with status 1. Released, the guard passes on
// what it kept.
class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    void Release();
};
