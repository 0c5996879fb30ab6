// What a screen reader can do with the option dialogs' controls, not only what it
// hears: its action on a control does what a click on the control does. "Param2"'s
// toggles take no keyboard focus, so for a screen-reader user the action is the only
// way to press them.

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "state_changes.h"
#include "tests/support/manual_timer_service.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scene_state.h"
#include "toolkit/controls/radio_group.h"
#include "window_input.h"
#include "windows/program_windows.h"

namespace {

// A control as the test names it: its object name, or its group's and its row.
std::string NameOf(QObject* control) {
    if (auto* group = qobject_cast<toolkit::TRadioGroup*>(control->parent())) {
        for (int row = 0; row < group->Items().size(); ++row) {
            if (group->Row(row) == control)
                return group->objectName().toStdString() + " row " + std::to_string(row);
        }
    }
    return control->objectName().toStdString();
}

// What came of one press in an option dialog: the dialog's checked controls, the
// checked-state changes a screen reader was told of, and the scene once OK has closed
// the dialog.
struct Outcome {
    std::vector<std::string> checked;
    std::vector<std::string> announced;
    SceneState scene;
    bool operator==(const Outcome&) const = default;

    friend void PrintTo(const Outcome& o, std::ostream* os) {
        *os << "checked:";
        for (const std::string& name : o.checked) *os << ' ' << name;
        *os << "; announced:";
        for (const std::string& name : o.announced) *os << ' ' << name;
        *os << "; scene ";
        PrintTo(o.scene, os);
    }
};

struct Control {
    const char* name;
    int opener;  // the main window's button that opens the dialog: 3 or 4
    std::function<QAbstractButton*(QDialog&)> find;

    friend void PrintTo(const Control& c, std::ostream* os) { *os << c.name; }
};

// The program's windows made afresh, the dialog opened with a click on its button,
// `press` done to the control in it, and OK clicked.
Outcome PressInAFreshProgram(const Control& control,
                             const std::function<void(QAbstractButton*)>& press) {
    ManualTimerService timers;
    ProgramWindows windows(&timers);
    windows.form1->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(windows.form1.get()));
    EXPECT_TRUE(BecomesActive(windows.form1.get()));
    QDialog& dialog = control.opener == 3 ? static_cast<QDialog&>(*windows.form2)
                                          : static_cast<QDialog&>(*windows.form3);
    auto* opener =
        windows.form1->findChild<QPushButton*>(QStringLiteral("Button%1").arg(control.opener));
    Outcome outcome;
    const int result = RunModal(
        dialog, [&] { window_input::Click(opener); },
        [&] {
            QAbstractButton* target = control.find(dialog);
            ASSERT_NE(target, nullptr);
            StateChanges changes;
            press(target);
            for (QObject* changed : changes.Checked()) outcome.announced.push_back(NameOf(changed));
            for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
                if (button->isChecked()) outcome.checked.push_back(NameOf(button));
            }
            window_input::Click(dialog.findChild<QAbstractButton*>(QStringLiteral("BitBtn1")));
        });
    EXPECT_EQ(result, kOk);
    outcome.scene = StateOf(windows.Scene());
    return outcome;
}

QAccessibleActionInterface* ActionsOf(QAbstractButton* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible != nullptr ? accessible->actionInterface() : nullptr;
}

class ScreenReaderAction : public ::testing::TestWithParam<Control> {};

// The action a screen reader runs first is "press"; it, and "toggle" where the control
// offers it, come to what a click comes to.
TEST_P(ScreenReaderAction, DoesWhatAClickDoes) {
    const Control& control = GetParam();
    const Outcome clicked =
        PressInAFreshProgram(control, [](QAbstractButton* target) { window_input::Click(target); });
    ASSERT_FALSE(clicked.checked.empty());

    QStringList names;
    PressInAFreshProgram(control, [&](QAbstractButton* target) {
        QAccessibleActionInterface* actions = ActionsOf(target);
        ASSERT_NE(actions, nullptr);
        names = actions->actionNames();
    });
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), QAccessibleActionInterface::pressAction());

    for (const QString& name : names) {
        if (name != QAccessibleActionInterface::pressAction() &&
            name != QAccessibleActionInterface::toggleAction())
            continue;
        const Outcome acted = PressInAFreshProgram(
            control, [&](QAbstractButton* target) { ActionsOf(target)->doAction(name); });
        EXPECT_EQ(acted, clicked) << name.toStdString();
    }
}

std::vector<Control> Param1Rows() {
    std::vector<Control> rows;
    static const char* const kNames[] = {
        "FishKindRow0", "FishKindRow1", "FishKindRow2", "WaterRow0", "WaterRow1",
        "WaterRow2",    "SpeedRow0",    "SpeedRow1",    "SpeedRow2",
    };
    for (int group = 1; group <= 3; ++group) {
        for (int row = 0; row < 3; ++row) {
            rows.push_back({kNames[(group - 1) * 3 + row], 3, [group, row](QDialog& dialog) {
                                auto* radios = dialog.findChild<toolkit::TRadioGroup*>(
                                    QStringLiteral("RadioGroup%1").arg(group));
                                return radios != nullptr
                                           ? static_cast<QAbstractButton*>(radios->Row(row))
                                           : nullptr;
                            }});
        }
    }
    return rows;
}

std::vector<Control> Param2Toggles() {
    std::vector<Control> toggles;
    static const char* const kNames[] = {"SBtn1", "SBtn2", "SBtn3", "SBtn4",  "SBtn5",  "SBtn6",
                                         "SBtn7", "SBtn8", "SBtn9", "SBtn10", "SBtn11", "SBtn12"};
    for (const char* name : kNames) {
        toggles.push_back({name, 4, [name](QDialog& dialog) {
                               return dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
                           }});
    }
    return toggles;
}

INSTANTIATE_TEST_SUITE_P(Param1, ScreenReaderAction, ::testing::ValuesIn(Param1Rows()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Param2, ScreenReaderAction, ::testing::ValuesIn(Param2Toggles()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
