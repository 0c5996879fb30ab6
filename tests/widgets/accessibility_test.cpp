/*
 * Checks what Qt's accessibility layer tells a screen reader about the main window and the two
 * option dialogs: the role, name and state of their controls, and the reports sent when a checked
 * state changes. The static tests set a known state and query the interfaces at once. The tests of
 * change show the dialog first, set a starting state, and only then create the StateChanges
 * recorder. After that each click, key press or call from code is compared with what the recorder
 * holds, and the record is cleared before the next step that expects a fresh list.
 */
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "state_changes.h"
#include "tests/support/windows_test.h"
#include "toolkit/controls/radio_group.h"
#include "toolkit/controls/speed_button.h"
#include "window_input.h"

namespace {

// Qt owns the interface and keeps it for the object, so callers must not delete it.
QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The result is UTF-8, which lets the tests compare it directly with Cyrillic literals. The object
// must have an accessible interface, as the pointer is used without a check.
std::string Name(QObject* object) {
    return Accessible(object)->text(QAccessible::Name).toStdString();
}

class Accessibility : public WindowsTest {
protected:
    template <typename T>
    T* Find(QWidget& window, const QString& name) {
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. A
        // missing widget is therefore reported by name and the null pointer is still returned to
        // the caller.
        T* widget = window.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    toolkit::TSpeedButton* SBtn(int n) {
        return Find<toolkit::TSpeedButton>(Form3(), QStringLiteral("SBtn%1").arg(n));
    }
};

TEST_F(Accessibility, MainWindowIsAFrameNamedByItsTitleAndThePanelAPicture) {
    QAccessibleInterface* window = Accessible(&Form1());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(Name(&Form1()), "Zembrula!!!");

    QWidget* panel = Find<QWidget>(Form1(), QStringLiteral("Panel1"));
    QAccessibleInterface* picture = Accessible(panel);
    EXPECT_EQ(picture->role(), QAccessible::Animation);
    EXPECT_EQ(Name(panel), "Aquarium");
    EXPECT_EQ(picture->text(QAccessible::Description).toStdString(),
              "A fish swimming from right to left across the water, over the ground");
    // The picture must hang directly under the main window in the accessible tree, with no unnamed
    // container between them.
    EXPECT_EQ(picture->parent()->object(), &Form1());
}

TEST_F(Accessibility, Param1GroupsAreGroupingsOfRadioButtonsAndTheBoxesCheckBoxes) {
    const char* const captions[] = {"Вид Рыбки", "Цвет воды", "Скорость рыбки"};
    for (int n = 1; n <= 3; ++n) {
        auto* group = Find<toolkit::TRadioGroup>(Form2(), QStringLiteral("RadioGroup%1").arg(n));
        // Each group gets a different chosen row: group 1 row 0, group 2 row 1, group 3 row 2. A
        // state that ignored the group's own choice would then fail in at least two groups.
        group->SetItemIndex(n - 1);
        QAccessibleInterface* grouping = Accessible(group);
        EXPECT_EQ(grouping->role(), QAccessible::Grouping) << n;
        EXPECT_EQ(Name(group), captions[n - 1]);
        // Fatal, because the loop below uses child(0) to child(2) without checking them.
        ASSERT_EQ(grouping->childCount(), 3) << n;
        for (int row = 0; row < 3; ++row) {
            QAccessibleInterface* radio = grouping->child(row);
            EXPECT_EQ(radio->object(), group->Row(row)) << n << "," << row;
            EXPECT_EQ(radio->role(), QAccessible::RadioButton) << n << "," << row;
            EXPECT_EQ(radio->text(QAccessible::Name), group->Items()[row]);
            EXPECT_TRUE(radio->state().checkable) << n << "," << row;
            // The state flag is a one-bit field, so it is made a bool before it is compared with
            // one.
            EXPECT_EQ(bool(radio->state().checked), row == n - 1) << n << "," << row;
        }
    }
    const char* const boxes[] = {"Сундук", "Пузырьки", "Камешки"};
    for (int n = 1; n <= 3; ++n) {
        auto* box = Find<QCheckBox>(Form2(), QStringLiteral("CheckBox%1").arg(n));
        // Boxes 1 and 3 are checked and box 2 is not, so both values of the state are tested.
        box->setChecked(n != 2);
        EXPECT_EQ(Accessible(box)->role(), QAccessible::CheckBox) << n;
        EXPECT_EQ(Name(box), boxes[n - 1]);
        EXPECT_EQ(bool(Accessible(box)->state().checked), n != 2) << n;
    }
}

// A screen reader says "checked" of the row chosen and "not checked" of the row left,
// whether the choice is made by the mouse, by the arrow keys or from code.
TEST_F(Accessibility, ChoosingAnotherRowReportsTheNewRowCheckedAndTheOldOneUnchecked) {
    Form2().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form2()));
    auto* group = Find<toolkit::TRadioGroup>(Form2(), QStringLiteral("RadioGroup1"));
    group->SetItemIndex(0);
    StateChanges changes;
    // Checks one move of the choice, then clears the record so that the next step starts from
    // nothing. The two reports may come in either order, but there must be exactly one for each
    // row.
    const auto expectChosen = [&](int chosen, int left, const char* how) {
        EXPECT_THAT(changes.Checked(),
                    ::testing::UnorderedElementsAre(group->Row(chosen), group->Row(left)))
            << how;
        EXPECT_TRUE(Accessible(group->Row(chosen))->state().checked) << how;
        EXPECT_FALSE(Accessible(group->Row(left))->state().checked) << how;
        changes.Clear();
    };

    window_input::Click(group->Row(2));
    expectChosen(2, 0, "clicked");
    window_input::Click(group->Row(2));
    EXPECT_EQ(changes.Checked(), std::vector<QObject*>{}) << "the chosen row stays chosen";

    // The arrow key moves the choice as well as the focus: up from row 2 chooses row 1.
    QTest::keyClick(group->Row(2), Qt::Key_Up);
    expectChosen(1, 2, "the up arrow");
    group->SetItemIndex(0);
    expectChosen(0, 1, "from code");

    // An index of -1 clears the choice. Row 0 is the only row that changes, so one report is
    // expected instead of a pair.
    group->SetItemIndex(-1);
    EXPECT_EQ(changes.Checked(), std::vector<QObject*>{group->Row(0)}) << "no row chosen";
    EXPECT_FALSE(Accessible(group->Row(0))->state().checked);
}

// Qt has no toggle-button role: a checkable button, such as a QPushButton made
// checkable, says it is a check box, and its checked state is its pressed state.
TEST_F(Accessibility, Param2TogglesAreCheckableButtonsCheckedWhileDown) {
    // Buttons 2 and 11 must both stay down, so pressing one must not release the other.
    SBtn(2)->SetDown(true);
    SBtn(11)->SetDown(true);
    for (int n = 1; n <= 12; ++n) {
        QAccessibleInterface* button = Accessible(SBtn(n));
        EXPECT_EQ(button->role(), QAccessible::CheckBox) << n;
        EXPECT_EQ(button->text(QAccessible::Name), SBtn(n)->text()) << n;
        EXPECT_TRUE(button->state().checkable) << n;
        EXPECT_EQ(bool(button->state().checked), n == 2 || n == 11) << n;
        EXPECT_FALSE(button->state().focusable) << n << ": worked with the mouse only";
    }
    const char* const captions[] = {"Вид рыбки: ", "Скорость рыбки: ", "Цвет воды", "Отображать:"};
    for (int n = 1; n <= 4; ++n) {
        auto* label = Find<QLabel>(Form3(), QStringLiteral("Label%1").arg(n));
        EXPECT_EQ(Accessible(label)->role(), QAccessible::StaticText) << n;
        EXPECT_EQ(Name(label), captions[n - 1]);
    }
}

// A screen reader says "pressed" or "not pressed" when it is told of the change, for a
// press of the mouse and a change from code alike, and for the button a press releases.
TEST_F(Accessibility, EveryChangeOfDownIsReported) {
    Form3().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form3()));
    // The starting presses come before the recorder exists, so they are not part of the lists
    // expected below.
    SBtn(1)->SetDown(true);
    SBtn(10)->SetDown(true);
    StateChanges changes;

    window_input::Click(SBtn(2));
    // Here the order counts: the button released is reported before the button pressed. The extra
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(changes.Checked(), (std::vector<QObject*>{SBtn(1), SBtn(2)}));
    changes.Clear();
    window_input::Click(SBtn(2));
    EXPECT_EQ(changes.Checked(), std::vector<QObject*>{}) << "the pressed button stays pressed";

    // Button 10 is down and a click lets it up with no other button taking its place, unlike
    // button 2 above.
    window_input::Click(SBtn(10));
    EXPECT_EQ(changes.Checked(), std::vector<QObject*>{SBtn(10)});
    EXPECT_FALSE(Accessible(SBtn(10))->state().checked);
    changes.Clear();
    SBtn(10)->SetDown(true);
    SBtn(3)->SetDown(true);
    // Button 10 going down gives one report. Button 3 going down gives two, since it first
    // releases button 2, which the earlier click left pressed.
    EXPECT_EQ(changes.Checked(), (std::vector<QObject*>{SBtn(10), SBtn(2), SBtn(3)}));
    EXPECT_TRUE(Accessible(SBtn(10))->state().checked);
}

}  // namespace
