#pragma once

// What the program does when it has no display to show its windows on, or loses
// it: one line of its own on standard error (display_failure.h words it) and an
// end at once with status 1, in place of what Qt would do (several lines and a core
// dump when no platform starts, a crash when the X connection breaks while Qt
// sets it up, its own line and exit() when the connection breaks later). What the
// line says comes from what the program checks itself: the platforms it was asked
// for, the plugins installed, its own connection to the display.
//
//     DisplayWatch display;               // before the application object
//     TApplication application(argc, argv);
//     display.PlatformStarted();
//     ... windows created and shown ...
//     QTimer::singleShot(0, [&] { display.StartUpFinished(); });
class DisplayWatch {
public:
    // Keeps Qt's messages back until start-up is over, and arms a net for the
    // crashes Qt's X11 plugin has when its connection breaks during start-up.
    DisplayWatch();
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    // The application object has its platform: a display that goes away from now
    // on goes away under the program, and one that cannot show the windows' colours
    // ends it.
    void PlatformStarted();
    // The windows are shown and the event loop runs: the net is taken down, and what
    // Qt said meanwhile is passed on.
    void StartUpFinished();
};
