#pragma once

#include <QPushButton>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/manual_timer_service.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/qt_printers.h"
#include "windows/program_windows.h"

// The program's three windows, created as start-up creates them, with the main
// window shown and active before each test. The swim clock runs on `timers`,
// which ticks only when the test fires it; a test of the real clock passes
// Clock::Real and gets the main window's own timer service.
//
//     class Param2Dialog : public WindowsTest {};
//     TEST_F(Param2Dialog, OpeningStopsTheFish) {
//         QTest::mouseClick(MainButton(1), Qt::LeftButton);   // "Start"
//         timers.Fire();                                      // one tick of the swim clock
//         EXPECT_EQ(Scene().Shape1.Left(), 222);
//         const int result = RunModal(
//             Form3(), [&] { QTest::mouseClick(MainButton(4), Qt::LeftButton); },
//             [&] { EXPECT_FALSE(timers.running); });
//         EXPECT_EQ(result, kLeftOpen);
//     }
//
//     class RealClock : public WindowsTest {
//     protected:
//         RealClock() : WindowsTest(Clock::Real) {}
//     };
class WindowsTest : public ::testing::Test {
protected:
    enum class Clock { Manual, Real };
    explicit WindowsTest(Clock clock = Clock::Manual)
        : windows(clock == Clock::Manual ? &timers : nullptr) {}

    void SetUp() override {
        windows.form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.form1.get()));
        ASSERT_TRUE(BecomesActive(windows.form1.get()));
    }

    scene::Aquarium& Scene() { return windows.Scene(); }
    TForm1& Form1() { return *windows.form1; }
    TForm2& Form2() { return *windows.form2; }
    TForm3& Form3() { return *windows.form3; }
    // "Start", "Stop", "SetParam1" and "SetParam2" are Button1 to Button4.
    QPushButton* MainButton(int n) {
        return windows.form1->findChild<QPushButton*>(QStringLiteral("Button%1").arg(n));
    }

    ManualTimerService timers;
    ProgramWindows windows;
};
