#pragma once

#include <QTest>
#include <QWidget>
#include <cstdio>

#include <benchmark/benchmark.h>

// Shows the main window and, once it is on the screen, runs the benchmarks given on
// the command line. Returns the program's exit status; `program` names it in the
// report when the window never appears.
inline int RunBenchmarksWithWindowShown(QWidget& window, const char* program) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 10000)) {
        std::fprintf(stderr, "%s: the main window was never shown\n", program);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
