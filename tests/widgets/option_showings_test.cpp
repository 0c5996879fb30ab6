// Clicks on the main window that come while an option dialog is still closing: the
// window system can deliver, in one batch, the click that closes a dialog and a click
// on "SetParam1" or "SetParam2" behind it. The second click is then handled while the
// first showing's exec() has not yet returned.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/windows_test.h"
#include "window_input.h"

namespace {

// Counts the showings of a window the program asked for; a window shown again after
// being minimised is not one.
class ShowingCounter final : public QObject {
public:
    explicit ShowingCounter(QWidget* window) { window->installEventFilter(this); }
    int showings = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous()) ++showings;
        return false;
    }
};

// Qt's warnings while it lives.
class WarningLog {
public:
    WarningLog() { previous_ = qInstallMessageHandler(&WarningLog::Keep); }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    static QStringList& Warnings() {
        static QStringList warnings;
        return warnings;
    }

private:
    static void Keep(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg || type == QtCriticalMsg) Warnings().append(text);
    }
    QtMessageHandler previous_ = nullptr;
};

class ClosingShowing : public WindowsTest {
protected:
    void SetUp() override {
        WarningLog::Warnings().clear();
        WindowsTest::SetUp();
    }

    // The dialog the main window's button `n` opens: 3 "Param1", 4 "Param2".
    QDialog* DialogOf(int n) {
        return n == 3 ? static_cast<QDialog*>(windows.form2.get()) : windows.form3.get();
    }
    QAbstractButton* Ok(QDialog* dialog) {
        return dialog->findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
    }

    // Clicks `opener` on the main window and then, each time a dialog is active, runs
    // the next of `steps` in it, until they have all run and no dialog is open. Unlike
    // RunModal, the steps follow one another across showings that the program itself
    // starts one after the other. A dialog shown once the steps have all run is closed.
    void Run(QAbstractButton* opener, std::vector<std::function<void(QDialog*)>> steps) {
        std::size_t next = 0;
        int surplus = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // A dialog hidden by the last step can stay the active window for a moment.
            auto* active = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (active == nullptr || active != QApplication::activeWindow()) return;
            if (next == steps.size()) {
                ++surplus;
                active->reject();
                return;
            }
            steps[next++](active);
        });
        poll.start(10);
        window_input::Click(opener);
        EXPECT_EQ(next, steps.size()) << "dialogs shown fewer times than expected";
        EXPECT_EQ(surplus, 0) << "dialogs shown more times than expected";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog was left open";
    }

    WarningLog warnings;
};

struct Case {
    int first;  // the main window's button that opens the first dialog: 3 or 4
    int then;   // and the one clicked as that dialog closes

    friend void PrintTo(const Case& c, std::ostream* os) {
        *os << "Button" << c.first << " then Button" << c.then;
    }
};

class ClickedAsTheDialogCloses : public ClosingShowing,
                                 public ::testing::WithParamInterface<Case> {};

TEST_P(ClickedAsTheDialogCloses, OpensItsDialogOnceTheEarlierShowingHasEnded) {
    ShowingCounter first(DialogOf(GetParam().first));
    ShowingCounter then(DialogOf(GetParam().then));
    bool clockStoppedWhenShownAgain = false;
    Run(MainButton(GetParam().first), {[&](QDialog* shown) {
                                           // OK, then "Start" and the opening button, all before
                                           // the loop runs again.
                                           window_input::Click(Ok(shown));
                                           window_input::Click(MainButton(1));
                                           window_input::Click(MainButton(GetParam().then));
                                       },
                                       [&](QDialog* shown) {
                                           EXPECT_EQ(shown, DialogOf(GetParam().then));
                                           clockStoppedWhenShownAgain =
                                               !windows.Scene().Timer1.Enabled();
                                           shown->reject();
                                       }});
    if (GetParam().first == GetParam().then) {
        EXPECT_EQ(then.showings, 2);
    } else {
        EXPECT_EQ(first.showings, 1);
        EXPECT_EQ(then.showings, 1);
    }
    EXPECT_TRUE(clockStoppedWhenShownAgain);
    EXPECT_FALSE(windows.Scene().Timer1.Enabled());
    EXPECT_TRUE(WarningLog::Warnings().isEmpty())
        << WarningLog::Warnings().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Options, ClickedAsTheDialogCloses,
                         ::testing::Values(Case{3, 3}, Case{4, 4}, Case{3, 4}, Case{4, 3}),
                         [](const auto& info) {
                             const auto name = [](int button) {
                                 return button == 3 ? std::string("SetParam1")
                                                    : std::string("SetParam2");
                             };
                             return name(info.param.first) + "Then" + name(info.param.then);
                         });

TEST_F(ClosingShowing, OnlyTheFirstOfTwoOpeningClicksInOneBatchOpensADialog) {
    ShowingCounter param1(windows.form2.get());
    ShowingCounter param2(windows.form3.get());
    Run(MainButton(3), {[&](QDialog* shown) {
                            window_input::Click(Ok(shown));
                            window_input::Click(MainButton(3));
                            // This one would have met the dialog the click before opened.
                            window_input::Click(MainButton(4));
                        },
                        [&](QDialog* shown) { shown->reject(); }});
    EXPECT_EQ(param1.showings, 2);
    EXPECT_EQ(param2.showings, 0);
    EXPECT_TRUE(WarningLog::Warnings().isEmpty())
        << WarningLog::Warnings().join('\n').toStdString();
}

// The user clicks OK, then "SetParam1" or "SetParam2", then the main window's close box,
// all before the loop runs again: the program is ending, and no dialog opens over it.
class ClosedAsTheDialogCloses : public ClosingShowing, public ::testing::WithParamInterface<int> {};

TEST_P(ClosedAsTheDialogCloses, KeptClickOpensNothing) {
    ShowingCounter param1(windows.form2.get());
    ShowingCounter param2(windows.form3.get());
    Run(MainButton(GetParam()), {[&](QDialog* shown) {
            window_input::Click(Ok(shown));
            window_input::Click(MainButton(3));
            window_input::Click(MainButton(4));
            window_input::WindowOf(&Form1())->close();
        }});
    EXPECT_EQ(param1.showings + param2.showings, 1);
    EXPECT_FALSE(Form1().isVisible());
    EXPECT_TRUE(WarningLog::Warnings().isEmpty())
        << WarningLog::Warnings().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Options, ClosedAsTheDialogCloses, ::testing::Values(3, 4),
                         [](const auto& info) {
                             return info.param == 3 ? std::string("SetParam1")
                                                    : std::string("SetParam2");
                         });

}  // namespace
