/*
 * Checks when the two option dialogs come into being if ProgramWindows is told to make them after
 * the first picture. Two things bring them about, the main window's first paint and the first
 * input, and the tests try each alone and then both together. They watch the global pointers Form2
 * and Form3 alongside the owning pointers in ProgramWindows, which must agree.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include "windows_fixture.h"

namespace {

// Notes whether the dialogs existed when a key reached the main window.
class KeyWitness final : public QObject {
public:
    bool sawKey = false;
    bool dialogsExisted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && !sawKey) {
            sawKey = true;
            dialogsExisted = Form2 != nullptr && Form3 != nullptr;
        }
        // The event is never swallowed, so the window still gets the key.
        return false;
    }
};

TEST(DialogsOnDemand, AreMadeOnceTheMainWindowsFirstPictureIsPainted) {
    ProgramWindows windows(nullptr, ProgramWindows::Dialogs::AfterFirstPicture);
    EXPECT_EQ(windows.form2, nullptr);
    EXPECT_EQ(Form2, nullptr);
    EXPECT_EQ(Form3, nullptr);

    windows.form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.form1.get()));
    // The dialogs are made some time after the paint, so the test lets events run for up to five
    // seconds until they appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.form3 != nullptr; }, 5000));
    EXPECT_EQ(Form2, windows.form2.get());
    EXPECT_EQ(Form3, windows.form3.get());
    EXPECT_FALSE(windows.form2->isVisible());
    EXPECT_FALSE(windows.form3->isVisible());
    EXPECT_EQ(windows.form2->parentWidget(), windows.form1.get());
}

TEST(DialogsOnDemand, AreMadeBeforeAnyInputReachesAWindow) {
    ProgramWindows windows(nullptr, ProgramWindows::Dialogs::AfterFirstPicture);
    KeyWitness witness;
    windows.form1->installEventFilter(&witness);
    // The window has not been shown, so no paint can have made the dialogs; the key alone must do
    // it, before the filter sees it.
    QTest::keyPress(windows.form1.get(), Qt::Key_Shift);
    ASSERT_TRUE(witness.sawKey);
    EXPECT_TRUE(witness.dialogsExisted);
    EXPECT_EQ(Form2, windows.form2.get());
}

TEST(DialogsOnDemand, AreMadeOnlyOnce) {
    ProgramWindows windows(nullptr, ProgramWindows::Dialogs::AfterFirstPicture);
    QTest::keyPress(windows.form1.get(), Qt::Key_Shift);
    TForm2* const made = Form2;
    windows.form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.form1.get()));
    // The key has already made the dialogs, so neither the first showing nor this extra paint may
    // replace them.
    windows.form1->repaint();
    QTest::keyRelease(windows.form1.get(), Qt::Key_Shift);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form2, made);
    EXPECT_EQ(windows.form2.get(), made);
}

// A paint asks for the dialogs later; if the windows are gone by then, nothing is made.
TEST(DialogsOnDemand, AreNotMadeForWindowsThatAreGone) {
    {
        ProgramWindows windows(nullptr, ProgramWindows::Dialogs::AfterFirstPicture);
        // Paints the window without running the event loop, so the request made by the paint is
        // still waiting.
        windows.form1->grab();
        EXPECT_EQ(Form2, nullptr) << "made only once the paint is done";
    }
    // A request that had outlived the windows would run here.
    QCoreApplication::processEvents();
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Form2, nullptr);
}

}  // namespace
