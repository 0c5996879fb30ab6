// A seeded monkey: random user actions across the three windows, with the scene's
// invariants checked after every one. A failure prints the seed and the actions
// that led to it; AQUARIUM_MONKEY_SEED and AQUARIUM_MONKEY_ACTIONS replay a run.

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/options.h"
#include "tests/support/manual_timer_service.h"
#include "tests/support/scene_state.h"
#include "toolkit/controls/bit_btn.h"
#include "windows/program_windows.h"

namespace {

using scene::DisplayGroup;

// Every body position the tick can reach from the start: 37 steps from 232, then
// the 71 positions of a crossing from 569.
std::set<int> ReachableBodyPositions() {
    // The first run gives 38 values, 232 down to -138, and the second 71, 569 down to -131. They
    // share none, since the first all lie 2 above a multiple of ten and the second 9 above one.
    std::set<int> positions;
    for (int left = 232; left >= -138; left -= 10) positions.insert(left);
    for (int left = 569; left >= -131; left -= 10) positions.insert(left);
    return positions;
}

// An unset or empty variable gives the fallback. Text that is not a number gives 0, as toLong()
// does on failure.
long EnvOr(const char* name, long fallback) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? fallback : value.toLong();
}

// The closure holds bare widget pointers, so an action is meant to run in the step that listed it
// and not to be kept.
struct Action {
    std::string name;
    std::function<void()> run;
};

// Each step queues the next on a zero timer, then performs one random action. Whichever event loop
// is running picks the next step up, so the walk goes on inside a modal dialog. Checks happen in
// three places: before each action, after it, and in the handlers on "Param1".
class Monkey final : public QObject {
public:
    Monkey(ProgramWindows& windows, ManualTimerService& timers, unsigned seed, long actions)
        : windows_(windows), timers_(timers), rng_(seed), seed_(seed), actionsLeft_(actions) {
        // What "Param1" applies is checked as it closes, against the scene as it was
        // when it opened.
        windows_.form2->installEventFilter(this);
        // Connected after the dialog's own handler, so it runs once OK has applied.
        QObject::connect(Child<QAbstractButton>(windows_.form2.get(), "BitBtn1"),
                         &QAbstractButton::clicked, &watcher_, [this] { CheckParam1Ok(); });
        // The OK check must come before this one: it sets okPressed_, which tells this handler
        // that the scene was allowed to change.
        QObject::connect(windows_.form2.get(), &QDialog::finished, &watcher_,
                         [this] { CheckParam1ClosedWithoutOk(); });
    }

    // Runs every action, then closes whatever dialog is left open. Returns the first
    // broken invariant, if any.
    std::optional<std::string> Run() {
        // Serves for one run only, as finished_ is never cleared. The first step is queued rather
        // than called because quit() has no effect on a loop that has not started.
        QEventLoop loop;
        loop_ = &loop;
        QTimer::singleShot(0, [this] { Step(); });
        loop.exec();
        return failure_;
    }

    const std::vector<std::string>& Log() const { return log_; }

protected:
    // Takes the snapshot that both "Param1" handlers compare with. Spontaneous show events come
    // from the window system, as when a window is restored, and must not replace it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            param1OpenedOn_ = StateOf(windows_.Scene());
            okPressed_ = false;
        }
        // The event is only watched; returning true would keep it from the dialog.
        return false;
    }

private:
    // Any way out of "Param1" but OK applies nothing.
    void CheckParam1ClosedWithoutOk() {
        if (param1OpenedOn_ && !okPressed_ && StateOf(windows_.Scene()) != *param1OpenedOn_)
            Fail("\"Param1\" closed without OK changed the scene");
        // Dropped so that nothing is later compared with the scene of an earlier opening.
        param1OpenedOn_.reset();
    }

    // OK applies exactly the choices shown, and nothing else.
    void CheckParam1Ok() {
        if (!param1OpenedOn_) return;
        okPressed_ = true;
        const SceneState& before = *param1OpenedOn_;
        scene::Aquarium& a = windows_.Scene();
        const SceneState after = StateOf(a);
        // The choices concern looks, speed and visibility, so the positions must be those of the
        // snapshot even after OK.
        if (after.lefts != before.lefts) Fail("OK in \"Param1\" moved something");
        QWidget* f = windows_.form2.get();
        // Pairs each radio group with the row the scene now reads as, and with whether the part it
        // governs is as it was at opening.
        const struct {
            const char* group;
            std::optional<int> row;
            bool unchanged;
        } groups[] = {
            {"RadioGroup1", scene::ReadFishKind(a),
             after.body == before.body && after.eye == before.eye && after.tail == before.tail &&
                 after.fin == before.fin},
            {"RadioGroup2", scene::ReadWaterColor(a), after.water == before.water},
            {"RadioGroup3", scene::ReadSpeed(a), after.interval == before.interval},
        };
        for (const auto& g : groups) {
            const int chosen = Child<QWidget>(f, g.group)->property("ItemIndex").toInt();
            // With no row chosen (-1) the setting must be untouched. Otherwise the scene must read
            // back as that row, and an empty reading counts as different: row 2 chosen and nothing
            // recognised is a failure.
            if (chosen < 0 ? !g.unchanged : g.row != chosen)
                Fail(std::string("OK in \"Param1\" did not apply ") + g.group + "'s choice");
        }
        for (const auto& b : kParam1Boxes) {
            if (Child<QAbstractButton>(f, b.box)->isChecked() != scene::GroupShown(a, b.group))
                Fail(std::string("OK in \"Param1\" did not apply ") + b.box);
        }
    }

    // Checking comes first, so the result of each action is judged at the start of the step after
    // it. For N actions there are N + 1 steps, the last of which only checks and finishes.
    void Step() {
        if (!failure_) Check();
        if (failure_ || actionsLeft_-- <= 0) {
            Finish();
            return;
        }
        // The next step is queued first: an action that opens a dialog runs it
        // modally, and the following steps then act inside the dialog's own loop.
        QTimer::singleShot(0, [this] { Step(); });
        // Rebuilt in each step, since the last action may have opened, closed or hidden something.
        // Being local, the list stays alive while its action runs, even with further steps nested
        // inside.
        std::vector<Action> choices = ChoicesForActiveWindow();
        // The keys and the clock tick are listed in every state, so size() - 1 cannot wrap. A
        // replay depends on the order of the list as well as on the seed.
        Action& action =
            choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(rng_)];
        // Logged before it runs, so an action that breaks something is already in the printed
        // list.
        log_.push_back(action.name);
        scene::TTimer& clock = windows_.Scene().Timer1;
        const bool wasEnabled = clock.Enabled();
        const bool dialogWasOpen = DialogOpen();
        pressesStart_ = false;
        // Taken after this action was logged, so any growth during run() means that nested steps
        // took place.
        const std::size_t actionsBefore = log_.size();
        action.run();
        // Holds when an action returns with a dialog newly shown. Only then must "Param1" match
        // the scene; after more input its choices may differ until OK.
        justOpened_ = !dialogWasOpen && DialogOpen();
        // Later steps can run inside this action, in a dialog's loop or while a click
        // is delivered; then each of them has been checked on its own.
        if (log_.size() != actionsBefore) return;
        // The flag permits a start and does not demand one, so a press of "Start" that leaves the
        // clock off passes here.
        if (clock.Enabled() && !wasEnabled && !pressesStart_)
            Fail("the clock started without \"Start\"");
        if (dialogWasOpen && !DialogOpen() && clock.Enabled())
            Fail("the clock runs after a dialog closed");
    }

    // Dialogs have loops of their own inside the main one, so each is rejected and this is queued
    // again until none is left. Only then can the main loop return. The guard makes further queued
    // calls harmless.
    void Finish() {
        if (finished_) return;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            QTimer::singleShot(0, [this] { Finish(); });
            return;
        }
        finished_ = true;
        loop_->quit();
    }

    bool DialogOpen() const { return windows_.form2->isVisible() || windows_.form3->isVisible(); }

    std::vector<Action> ChoicesForActiveWindow() {
        QWidget* window = windows_.form1.get();
        if (windows_.form2->isVisible()) window = windows_.form2.get();
        if (windows_.form3->isVisible()) window = windows_.form3.get();

        std::vector<Action> choices;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // Hidden buttons are left out; disabled ones stay in the list.
            if (!button->isVisible()) continue;
            const std::string name = button->objectName().toStdString();
            const QPoint centre = button->rect().center();
            const bool isStart = button->objectName() == QLatin1String("Button1");
            choices.push_back({"click " + name, [this, button, centre, isStart] {
                                   pressesStart_ = isStart;
                                   QTest::mouseClick(button, Qt::LeftButton, {}, centre);
                               }});
            // Hits a button again within one action. If the first click opens a modal dialog, the
            // steps inside it run before the second part is sent.
            choices.push_back({"double-click " + name, [this, button, centre, isStart] {
                                   pressesStart_ = isStart;
                                   QTest::mouseClick(button, Qt::LeftButton, {}, centre);
                                   QTest::mouseDClick(button, Qt::LeftButton, {}, centre);
                               }});
        }
        struct Key {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        static constexpr Key kKeys[] = {
            {"Tab", Qt::Key_Tab, Qt::NoModifier},
            {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier},
            {"Enter", Qt::Key_Return, Qt::NoModifier},
            {"Escape", Qt::Key_Escape, Qt::NoModifier},
            {"Space", Qt::Key_Space, Qt::NoModifier},
            {"Up", Qt::Key_Up, Qt::NoModifier},
            {"Down", Qt::Key_Down, Qt::NoModifier},
            {"Left", Qt::Key_Left, Qt::NoModifier},
            {"Right", Qt::Key_Right, Qt::NoModifier},
        };
        for (const Key& k : kKeys) {
            choices.push_back({std::string("key ") + k.name, [this, window, k] {
                                   // The key goes to whatever has the focus when the action runs,
                                   // or to the window if nothing has. Any key sent to "Start" sets
                                   // the flag, Tab included, since the flag only excuses a start.
                                   QWidget* target = window->focusWidget();
                                   pressesStart_ = target != nullptr &&
                                                   target->objectName() == QLatin1String("Button1");
                                   QTest::keyClick(target != nullptr ? target : window, k.key,
                                                   k.modifiers);
                               }});
        }
        if (window != windows_.form1.get()) {
            // Closing a QDialog this way rejects it, so for "Param1" it counts as leaving without
            // OK.
            choices.push_back({"close box", [window] { window->close(); }});
            // The main window is blocked: its buttons take no click, "Start" included.
            for (QAbstractButton* button : windows_.form1->findChildren<QAbstractButton*>()) {
                // findChildren also reaches into dialogs parented to the main window; their
                // buttons belong to another window and are not blocked.
                if (button->window() != windows_.form1.get()) continue;
                const std::string name = button->objectName().toStdString();
                // Sent to the native window, in its coordinates, so that the modal blocking is
                // what has to stop it. pressesStart_ stays false, so a clock started this way is a
                // failure.
                choices.push_back({"click the blocked " + name, [button] {
                                       QTest::mouseClick(button->window()->windowHandle(),
                                                         Qt::LeftButton, {},
                                                         button->mapTo(button->window(),
                                                                       button->rect().center()));
                                   }});
            }
        }
        // Ticks are drawn like any other action, so they can fall between any two inputs, also
        // while a dialog is open.
        choices.push_back({"clock tick", [this] { timers_.Fire(); }});
        return choices;
    }

    // Keeps the first failure, as later ones may merely follow from it. Nothing stops here; the
    // next step sees the failure and finishes.
    void Fail(const std::string& what) {
        if (!failure_) failure_ = what;
    }

    void Check() {
        // The box is rejected so that its loop can end, and the rest is skipped because the modal
        // window is then neither of the two dialogs.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Fail("an error box appeared: " + box->text().toStdString());
            box->reject();
            return;
        }
        scene::Aquarium& a = windows_.Scene();
        const int body = a.Shape1.Left();
        // The parts swim as one: with the body at 232 the others stand at 240, 304 and 272, in the
        // order tested.
        if (a.Shape2.Left() != body + 8 || a.Shape3.Left() != body + 72 ||
            a.Shape4.Left() != body + 40)
            Fail("a fish part lost its offset");
        if (a.Shape1.Top() != 184 || a.Shape2.Top() != 192 || a.Shape3.Top() != 192 ||
            a.Shape4.Top() != 208)
            Fail("a fish part moved vertically");
        if (reachable_.count(body) == 0)
            Fail("the body stands where no tick can bring it: " + std::to_string(body));
        // The members of a group are shown or hidden together, so comparing each with the first is
        // enough. An empty group passes, as front() is only reached inside the loop.
        for (DisplayGroup group :
             {DisplayGroup::Chest, DisplayGroup::Bubbles, DisplayGroup::Pebbles}) {
            const auto members = scene::GroupMembers(a, group);
            for (const scene::TElement* member : members) {
                if (member->Visible() != members.front()->Visible())
                    Fail(member->Name() + " disagrees with its group");
            }
        }

        if (DialogOpen() && a.Timer1.Enabled()) Fail("the clock runs while a dialog is open");
        // Blocked exactly while a dialog is shown: the dialog is the modal window.
        QWindow* modal = QGuiApplication::modalWindow();
        // Compared for equality, so it fails both ways: a dialog shown without blocking, and
        // blocking left behind once no dialog is shown.
        QWindow* shown = windows_.form2->isVisible()   ? windows_.form2->windowHandle()
                         : windows_.form3->isVisible() ? windows_.form3->windowHandle()
                                                       : nullptr;
        if (modal != shown) Fail("the main window is blocked unlike the dialogs shown");

        // "Param2" has to agree with the scene at every step, while "Param1" holds choices back
        // until OK and is compared only on opening.
        if (windows_.form3->isVisible()) CheckParam2ShowsTheScene(a);
        if (windows_.form2->isVisible() && justOpened_) CheckParam1ShowsTheScene(a);
    }

    // "Param1"'s check boxes and the display groups they stand for.
    struct Param1Box {
        const char* box;
        DisplayGroup group;
    };
    static constexpr Param1Box kParam1Boxes[] = {{"CheckBox1", DisplayGroup::Chest},
                                                 {"CheckBox2", DisplayGroup::Bubbles},
                                                 {"CheckBox3", DisplayGroup::Pebbles}};

    // Searches all descendants by object name and gives null if none has both that name and the
    // type.
    template <typename T>
    T* Child(QWidget* window, const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    void CheckParam1ShowsTheScene(scene::Aquarium& a) {
        QWidget* f = windows_.form2.get();
        for (const auto& b : kParam1Boxes) {
            auto* box = Child<QAbstractButton>(f, b.box);
            if (box != nullptr && box->isChecked() != scene::GroupShown(a, b.group))
                Fail(std::string("\"Param1\" opened with ") + b.box + " unlike the scene");
        }
        const struct {
            const char* group;
            std::optional<int> row;
        } groups[] = {{"RadioGroup1", scene::ReadFishKind(a)},
                      {"RadioGroup2", scene::ReadWaterColor(a)},
                      {"RadioGroup3", scene::ReadSpeed(a)}};
        for (const auto& g : groups) {
            QObject* group = Child<QWidget>(f, g.group);
            // When the scene matches none of the rows there is nothing the group could be held to.
            if (group == nullptr || !g.row) continue;
            if (group->property("ItemIndex").toInt() != *g.row)
                Fail(std::string("\"Param1\" opened with ") + g.group + " unlike the scene");
        }
    }

    void CheckParam2ShowsTheScene(scene::Aquarium& a) {
        QWidget* f = windows_.form3.get();
        // A button that is missing counts as not pressed.
        auto down = [&](int n) {
            QWidget* b = Child<QWidget>(f, ("SBtn" + std::to_string(n)).c_str());
            return b != nullptr && b->property("Down").toBool();
        };
        if (Child<QWidget>(f, "SBtn1") == nullptr) return;
        const std::optional<int> rows[] = {scene::ReadFishKind(a), scene::ReadSpeed(a),
                                           scene::ReadWaterColor(a)};
        for (int column = 0; column < 3; ++column) {
            if (!rows[column]) continue;
            for (int row = 0; row < 3; ++row) {
                // Buttons are numbered down the columns: 1 to 3 fish kind, 4 to 6 speed, 7 to 9
                // water colour. Speed row 2 wants SBtn6 down and SBtn4 and SBtn5 up, so exactly
                // one button per column may be down.
                if (down(column * 3 + row + 1) != (row == *rows[column]))
                    Fail("\"Param2\" shows SBtn" + std::to_string(column * 3 + row + 1) +
                         " unlike the scene");
            }
        }
        if (down(10) != scene::GroupShown(a, DisplayGroup::Chest) ||
            down(11) != scene::GroupShown(a, DisplayGroup::Bubbles) ||
            down(12) != scene::GroupShown(a, DisplayGroup::Pebbles))
            Fail("\"Param2\" shows a display button unlike the scene");
    }

    ProgramWindows& windows_;
    ManualTimerService& timers_;
    std::mt19937 rng_;
    unsigned seed_;
    long actionsLeft_;
    // Worked out once, since every step looks a position up in it.
    const std::set<int> reachable_ = ReachableBodyPositions();
    std::vector<std::string> log_;
    std::optional<std::string> failure_;
    QEventLoop* loop_ = nullptr;
    // The context object of both connections: when it goes, Qt drops them, so no signal can reach
    // a destroyed Monkey through the captured this.
    QObject watcher_;
    // Empty unless "Param1" is open, which is how the handlers know there is something to compare.
    std::optional<SceneState> param1OpenedOn_;
    bool okPressed_ = false;
    bool finished_ = false;
    bool justOpened_ = false;
    bool pressesStart_ = false;  // the running action presses "Start"
};

TEST(Monkey, HundredThousandRandomActionsKeepTheSceneWhole) {
    const auto seed = static_cast<unsigned>(EnvOr("AQUARIUM_MONKEY_SEED", 20261222));
    const long actions = EnvOr("AQUARIUM_MONKEY_ACTIONS", 100000);

    // Declared before the windows that receive its address, so it is destroyed after them.
    ManualTimerService timers;
    ProgramWindows windows(&timers);
    windows.form1->show();
    // Clicks on the native window and the focus need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.form1.get()));

    Monkey monkey(windows, timers, seed, actions);
    const std::optional<std::string> failure = monkey.Run();
    if (failure) {
        std::ostringstream replay;
        // The log ends with the last action begun before the failure was seen. Running that many
        // again with the same seed draws the same actions, and the closing check follows the last
        // one.
        replay << "seed " << seed << ", failed after action " << monkey.Log().size()
               << "; replay with AQUARIUM_MONKEY_SEED=" << seed
               << " AQUARIUM_MONKEY_ACTIONS=" << monkey.Log().size() << "\nactions:\n";
        for (const std::string& a : monkey.Log()) replay << "  " << a << '\n';
        FAIL() << *failure << '\n' << replay.str();
    }
    // One entry per action: a shorter log would mean that the run ended early without reporting a
    // failure.
    EXPECT_EQ(static_cast<long>(monkey.Log().size()), actions);
}

}  // namespace
