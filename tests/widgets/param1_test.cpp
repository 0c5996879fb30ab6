/*
 * Drives the "Param1" dialog through its showings and checks its layout, its mouse and keyboard
 * handling and its effect on the scene. Showings go through Open, which returns only when the
 * modal loop is over, so steps that need the open dialog belong in the function passed to it. At a
 * showing the scene's values are read into the groups and boxes; OK writes the choices back, and
 * the close box leaves the scene as it was. Within a test the same dialog is shown again, so the
 * focus and any choice the scene does not overwrite carry over from one showing to the next.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/options.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/scene_state.h"
#include "tests/support/windows_test.h"
#include "toolkit/controls/bit_btn.h"
#include "toolkit/controls/radio_group.h"
#include "window_input.h"

namespace {

// The program's windows with the main window shown; "Param1" is opened from its
// "SetParam1" button as a user would, and worked with real key and mouse events.
class Param1 : public WindowsTest {
protected:
    TForm2& Dialog() { return Form2(); }
    // Groups and boxes are numbered from 1 as in their object names, rows from 0. findChild gives
    // null for a name that does not exist, and the callers use the pointer without a check, so n
    // has to be 1 to 3.
    toolkit::TRadioGroup* Group(int n) {
        return Dialog().findChild<toolkit::TRadioGroup*>(QStringLiteral("RadioGroup%1").arg(n));
    }
    QRadioButton* Row(int group, int row) { return Group(group)->Row(row); }
    QCheckBox* Box(int n) {
        return Dialog().findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n));
    }
    toolkit::TBitBtn* Ok() {
        return Dialog().findChild<toolkit::TBitBtn*>(QStringLiteral("BitBtn1"));
    }

    // Presses "SetParam1", runs `whileOpen` once the dialog is active inside its modal
    // loop, and gives the dialog's result once the loop is over. Every test closes the
    // dialog itself; one left open fails the test.
    int Open(const std::function<void()>& whileOpen) {
        // The opening click does not return until the dialog closes, because the modal loop runs
        // inside the button's handler. That is why the steps are handed over as a function instead
        // of following the click.
        const int result = RunModal(
            Dialog(), [&] { QTest::mouseClick(MainButton(3), Qt::LeftButton); }, whileOpen);
        EXPECT_NE(result, kLeftOpen) << "Param1 was left open";
        return result;
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to the window and not to a chosen widget, so Qt passes it to the control
        // with the focus, and Tab order and the default button take part as they do for a user.
        // The native window has to exist, so this is called while the dialog is open.
        QTest::keyClick(Dialog().windowHandle(), key, modifiers);
    }
    // Clicks a row or box on its mark, or a button in its middle.
    static void Click(QWidget* widget) {
        const bool mark = qobject_cast<QPushButton*>(widget) == nullptr;
        // This overload hands the event straight to the widget, whatever lies under the point.
        // ClickInWindow is the one to use where finding the control is part of the test.
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                          mark ? QPoint(6, widget->height() / 2) : widget->rect().center());
    }
    // As the window manager does for the close box, the system menu and Alt+F4.
    void CloseBox() { Dialog().windowHandle()->close(); }
    // Null while no window of the program has the focus, so it tells something only while the
    // dialog is active.
    static QWidget* Focus() { return QApplication::focusWidget(); }

    void ExpectShown(int fish, int water, int speed, bool chest, bool bubbles, bool pebbles) {
        // The three numbers are row indexes, with -1 for a group that has nothing chosen.
        // ExpectShown(0, 0, 1, true, true, true) means the first fish, the first water colour, the
        // middle speed and all three boxes ticked.
        EXPECT_EQ(Group(1)->ItemIndex(), fish);
        EXPECT_EQ(Group(2)->ItemIndex(), water);
        EXPECT_EQ(Group(3)->ItemIndex(), speed);
        EXPECT_EQ(Box(1)->isChecked(), chest);
        EXPECT_EQ(Box(2)->isChecked(), bubbles);
        EXPECT_EQ(Box(3)->isChecked(), pebbles);
    }
};

TEST_F(Param1, RightAfterStartUpShowsTheScenesChoices) {
    const int result = Open([&] {
        ExpectShown(0, 0, 1, true, true, true);
        EXPECT_TRUE(Row(1, 0)->isChecked());
        EXPECT_EQ(Row(1, 0)->text(), QStringLiteral("Золотая рыбка"));
        EXPECT_TRUE(Row(2, 0)->isChecked());
        EXPECT_EQ(Row(2, 0)->text(), QStringLiteral("Темно-синий"));
        EXPECT_TRUE(Row(3, 1)->isChecked());
        EXPECT_EQ(Row(3, 1)->text(), QStringLiteral("Средняя"));
        // The first showing puts the focus on the first check box and not on a row; the tests that
        // count Tab presses start from there.
        EXPECT_EQ(Focus(), Box(1));
        EXPECT_EQ(QApplication::activeModalWidget(), &Dialog());
        CloseBox();
    });
    EXPECT_EQ(result, kCancel);
}

TEST_F(Param1, HasItsControlsWithTheirCaptionsWhereDesigned) {
    EXPECT_EQ(Dialog().windowTitle(), QStringLiteral("Param1"));
    struct GroupRow {
        int n;
        QRect geometry;
        QString caption;
        QStringList items;
    };
    const GroupRow groups[] = {
        {1,
         {0, 0, 121, 105},
         QStringLiteral("Вид Рыбки"),
         {QStringLiteral("Золотая рыбка"), QStringLiteral("Карась"),
          QStringLiteral("Синняя рыбка")}},
        {2,
         {136, 0, 105, 105},
         QStringLiteral("Цвет воды"),
         {QStringLiteral("Темно-синий"), QStringLiteral("Голубой"), QStringLiteral("Синий")}},
        {3,
         {8, 120, 113, 105},
         QStringLiteral("Скорость рыбки"),
         {QStringLiteral("Быстрая"), QStringLiteral("Средняя"), QStringLiteral("Медленная")}},
    };
    for (const GroupRow& g : groups) {
        SCOPED_TRACE(g.n);
        EXPECT_EQ(Group(g.n)->geometry(), g.geometry);
        EXPECT_EQ(Group(g.n)->Caption(), g.caption);
        // The dialog has not been shown in this test, so nothing has been read from the scene and
        // no row is chosen yet.
        EXPECT_EQ(Group(g.n)->ItemIndex(), -1);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(Row(g.n, row)->text(), g.items[row]);
            // Rows are 29 pixels high, stacked from y = 14, and 10 pixels narrower than their
            // group. In the first group, 121 wide, the last row is at y = 14 + 58 = 72 and is 111
            // wide.
            EXPECT_EQ(Row(g.n, row)->geometry(),
                      QRect(8, 14 + 29 * row, g.geometry.width() - 10, 29));
        }
    }
    struct ControlRow {
        QWidget* widget;
        QRect geometry;
        QString caption;
    };
    const ControlRow controls[] = {
        {Box(1), {144, 128, 57, 17}, QStringLiteral("Сундук")},
        {Box(2), {144, 160, 73, 17}, QStringLiteral("Пузырьки")},
        {Box(3), {144, 192, 73, 17}, QStringLiteral("Камешки")},
        {Ok(), {240, 208, 75, 25}, QStringLiteral("OK")},
    };
    for (const ControlRow& c : controls) {
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.caption.toStdString();
        EXPECT_EQ(qobject_cast<QAbstractButton*>(c.widget)->text(), c.caption);
    }
    EXPECT_TRUE(Ok()->isDefault());

    // findChildren searches at all depths, so the rows inside the groups are checked along with
    // the dialog's direct children.
    for (QWidget* widget : Dialog().findChildren<QWidget*>()) {
        EXPECT_EQ(widget->font().pixelSize(), 11) << widget->objectName().toStdString();
        // Each asks for the layout's "MS Sans Serif" by the name of its stand-in, and
        // draws in the font Qt substitutes for "MS Sans Serif".
        const QString substitute = QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family();
        EXPECT_EQ(widget->font().family(), substitute);
        EXPECT_EQ(QFontInfo(widget->font()).family(), substitute);
    }
}

// The edges, corners and middle of a box of w by h pixels, in its own coordinates.
std::vector<QPoint> EdgesAndCorners(int w, int h) {
    // Coordinates start at 0, so the last pixel inside is at w - 1 or h - 1, and w or h is already
    // outside. For a box of 57 by 17 the points combine x = 0, 28, 56 with y = 0, 8, 16.
    return {{0, 0},         {w / 2, 0}, {w - 1, 0},     {0, h / 2},    {w / 2, h / 2},
            {w - 1, h / 2}, {0, h - 1}, {w / 2, h - 1}, {w - 1, h - 1}};
}

// A click lands where the window system puts it: Qt finds the control under the mouse.
void ClickInWindow(QWidget* widget, QPoint local) {
    QTest::mouseClick(window_input::WindowOf(widget), Qt::LeftButton, {},
                      window_input::InWindow(widget, local));
}

// A whole row's box chooses the row, right of a short caption and above and below it
// too; a box ticks anywhere in its designed box. Just outside them nothing changes.
TEST_F(Param1, ClicksAnywhereInARowOrABoxCount) {
    const int result = Open([&] {
        for (int n = 1; n <= 3; ++n) {
            for (int row = 0; row < 3; ++row) {
                QRadioButton* radio = Row(n, row);
                for (const QPoint& p : EdgesAndCorners(radio->width(), radio->height())) {
                    // Another row is chosen before each click, row 1 when testing row 0 and row 0
                    // otherwise. Without this the row would stay chosen from the previous point,
                    // and a click that missed would pass.
                    Group(n)->SetItemIndex(row == 0 ? 1 : 0);
                    ClickInWindow(radio, p);
                    EXPECT_EQ(Group(n)->ItemIndex(), row)
                        << "group " << n << " row " << row << " at " << p.x() << "," << p.y();
                }
            }
            // The frame left of the rows and the strip below the last one are the group's.
            Group(n)->SetItemIndex(1);
            // One pixel left of row 0 and one pixel below row 2. With row 1 chosen, a click that
            // reached either of those rows would change the index.
            ClickInWindow(Row(n, 0), {-1, Row(n, 0)->height() / 2});
            ClickInWindow(Row(n, 2), {Row(n, 2)->width() / 2, Row(n, 2)->height()});
            EXPECT_EQ(Group(n)->ItemIndex(), 1) << "group " << n;
        }
        for (int n = 1; n <= 3; ++n) {
            QCheckBox* box = Box(n);
            for (const QPoint& p : EdgesAndCorners(box->width(), box->height())) {
                // Each hit flips the box, so the expected value alternates from point to point and
                // is taken from the state just before the click.
                const bool before = box->isChecked();
                ClickInWindow(box, p);
                EXPECT_NE(box->isChecked(), before)
                    << "box " << n << " at " << p.x() << "," << p.y();
            }
            const bool before = box->isChecked();
            ClickInWindow(box, {box->width(), box->height() / 2});
            ClickInWindow(box, {box->width() / 2, box->height()});
            EXPECT_EQ(box->isChecked(), before) << "box " << n << " just outside";
        }
        Click(Ok());
    });
    EXPECT_EQ(result, kOk);
}

TEST_F(Param1, OpensAtItsDesignedPlaceAndKeepsItsFittedSize) {
    Open([&] {
        EXPECT_EQ(Dialog().pos(), QPoint(663, 180));
        // The fitted size ends where the OK button does: 240 + 75 = 315 across and 208 + 25 = 233
        // down.
        EXPECT_EQ(Dialog().size(), QSize(315, 233));
        EXPECT_EQ(Dialog().minimumSize(), QSize(315, 233));
        EXPECT_EQ(Dialog().maximumSize(), QSize(315, 233));
        // With equal minimum and maximum sizes Qt holds any resize to that one size, so neither
        // call can change it.
        Dialog().resize(400, 300);
        Dialog().adjustSize();
        QCoreApplication::processEvents();
        EXPECT_EQ(Dialog().size(), QSize(315, 233));
        CloseBox();
    });
}

TEST_F(Param1, ChangesThenTheCloseBoxLeaveTheSceneAndReopeningShowsTheScene) {
    const SceneState before = StateOf(Scene());

    const int result = Open([&] {
        Click(Row(1, 1));
        Click(Row(2, 2));
        Click(Row(3, 0));
        Click(Box(1));
        // The click before left the focus on the first box, so Tab moves to the second one and
        // Space unticks it. The bubbles are thus switched off by keyboard and the chest by mouse.
        Key(Qt::Key_Tab);
        Key(Qt::Key_Space);
        ExpectShown(1, 2, 0, false, false, true);
        CloseBox();
    });

    EXPECT_EQ(result, kCancel);
    EXPECT_EQ(StateOf(Scene()), before);
    // The controls still hold the abandoned choices, so this showing is right only if all six are
    // set again from the scene.
    Open([&] {
        ExpectShown(0, 0, 1, true, true, true);
        CloseBox();
    });
}

TEST_F(Param1, OkWithoutChangesChangesNothing) {
    const SceneState before = StateOf(Scene());
    QWidget* water = windows.form1->findChild<QWidget*>(QStringLiteral("Panel1"));
    // The picture is compared as well as the state, so a visible change that StateOf does not
    // record would also fail.
    const QImage picture = water->grab().toImage();

    const int result = Open([&] { Click(Ok()); });

    EXPECT_EQ(result, kOk);
    EXPECT_EQ(StateOf(Scene()), before);
    QCoreApplication::processEvents();
    EXPECT_TRUE(water->grab().toImage() == picture) << "the water panel looks different";
}

TEST_F(Param1, OkAppliesAllSixChoicesWhileTheDialogIsStillShown) {
    bool shownWhenApplied = false;
    SceneState applied;
    // Connected after the layout's binding of BitBtn1Click, so it runs just after it.
    QObject::connect(Ok(), &QAbstractButton::clicked, &Dialog(), [&] {
        // Both are recorded during the click itself. Once Open has returned the dialog is closed,
        // and it could no longer be told whether the choices were applied before or after that.
        shownWhenApplied = Dialog().isVisible();
        applied = StateOf(Scene());
    });
    const SceneState before = StateOf(Scene());

    const int result = Open([&] {
        // Rows that differ from group to group, so no group's row can stand in for another's.
        Click(Row(1, 1));  // "Карась"
        // This row is already chosen, so the click serves to put the focus in the water group; the
        // two Down keys then go from row 0 to row 2.
        Click(Row(2, 0));
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);  // "Синий"
        Click(Row(3, 0));   // "Быстрая"
        Click(Box(2));      // no bubbles
        EXPECT_EQ(StateOf(Scene()), before) << "nothing applies before OK";
        Click(Ok());
    });

    EXPECT_EQ(result, kOk);
    // Starts from the earlier state and alters only what the choices touch, so a change to
    // anything else, such as the chest or the pebbles, fails the comparison.
    SceneState expected = before;
    expected.body = scene::clGray;
    expected.eye = scene::clBlack;
    expected.tail = expected.fin = scene::clSilver;
    expected.water = scene::clBlue;
    expected.interval = 50;
    for (const char* bubble :
         {"Shape6", "Shape7", "Shape8", "Shape9", "Shape10", "Shape11", "Shape12"}) {
        // at() changes an entry that exists and throws for an unknown name, where operator[] could
        // quietly add one.
        expected.visible.at(bubble) = false;
    }
    EXPECT_EQ(StateOf(Scene()), expected);
    EXPECT_TRUE(shownWhenApplied);
    EXPECT_EQ(applied, expected);
}

TEST_F(Param1, OkLeavesAnOptionAloneWhenItsGroupHasNothingChosen) {
    Scene().Timer1.SetInterval(75);  // matches no speed
    const int result = Open([&] {
        // With -1 in the speed group OK has no speed to apply, so the interval has to stay at 75
        // and not fall back to one of the listed speeds.
        EXPECT_EQ(Group(3)->ItemIndex(), -1);
        Click(Ok());
    });
    EXPECT_EQ(result, kOk);
    EXPECT_EQ(Scene().Timer1.Interval(), 75u);
}

TEST_F(Param1, ReadsTheSceneAgainAtEachShowingKeepingAGroupThatMatchesNothing) {
    // As "Param2" might have left it.
    scene::ApplyFishKind(Scene(), 2);
    scene::ApplyWaterColor(Scene(), 1);
    scene::ApplySpeed(Scene(), 0);
    scene::ShowGroup(Scene(), scene::DisplayGroup::Chest, false);
    Open([&] {
        ExpectShown(2, 1, 0, false, true, true);
        CloseBox();
    });

    // None of these three values belongs to a row, so the groups keep rows 2, 1 and 0 from the
    // showing before. A check box has no such unmatched case: the pebbles are hidden here, and
    // their box comes up unticked.
    Scene().Shape1.SetBrushColor(scene::clWhite);
    Scene().Panel1.SetColor(scene::clBlack);
    Scene().Timer1.SetInterval(75);
    scene::ShowGroup(Scene(), scene::DisplayGroup::Pebbles, false);
    Open([&] {
        ExpectShown(2, 1, 0, false, true, false);
        CloseBox();
    });
}

TEST_F(Param1, EnterWithTheFocusOnACheckBoxAppliesAndCloses) {
    const int result = Open([&] {
        Click(Row(1, 2));  // "Синняя рыбка"
        Click(Box(3));     // no pebbles
        // A failed ASSERT returns only from this lambda. The dialog is then still open, and Open
        // reports that as a second failure.
        ASSERT_EQ(Focus(), Box(3));
        Key(Qt::Key_Return);
    });

    EXPECT_EQ(result, kOk);
    EXPECT_EQ(Scene().Shape1.BrushColor(), scene::clBlue);
    EXPECT_EQ(Scene().Shape2.BrushColor(), scene::clGreen);
    EXPECT_FALSE(scene::GroupShown(Scene(), scene::DisplayGroup::Pebbles));
    EXPECT_TRUE(scene::GroupShown(Scene(), scene::DisplayGroup::Bubbles));
}

TEST_F(Param1, EnterPressesOkWhereverTheFocusIs) {
    struct Case {
        const char* name;
        std::function<QWidget*()> target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"chosen row", [&] { return Row(1, 0); }, Qt::Key_Return, Qt::NoModifier},
        {"check box", [&] { return Box(2); }, Qt::Key_Return, Qt::NoModifier},
        {"OK", [&] { return Ok(); }, Qt::Key_Return, Qt::NoModifier},
        {"keypad, check box", [&] { return Box(1); }, Qt::Key_Enter, Qt::KeypadModifier},
        {"keypad, OK", [&] { return Ok(); }, Qt::Key_Enter, Qt::KeypadModifier},
    };
    // No pass changes a choice, so OK writes back what was just read and the next pass meets the
    // same scene.
    for (const Case& c : cases) {
        int applied = 0;
        // Counting the clicks shows more than the result does: a key handled both by the focused
        // button and by the dialog's default button would press OK twice and still return kOk.
        const auto counter =
            QObject::connect(Ok(), &QAbstractButton::clicked, &Dialog(), [&] { ++applied; });
        const int result = Open([&] {
            c.target()->setFocus();
            Key(c.key, c.modifiers);
        });
        // The dialog outlives the pass, but the connected lambda refers to this pass's own
        // counter. Left connected, it would write to a variable that no longer exists at the next
        // click.
        QObject::disconnect(counter);
        EXPECT_EQ(result, kOk) << c.name;
        EXPECT_EQ(applied, 1) << c.name;
    }
}

TEST_F(Param1, EnterWithShiftCtrlOrAltAndEscapeDoNothing) {
    const SceneState before = StateOf(Scene());
    const int result = Open([&] {
        // Gives the dialog a choice that differs from the scene, so an Enter that did apply would
        // show in StateOf. It also makes row 1 the chosen row, which is one of the targets below.
        Click(Row(1, 1));
        for (QWidget* target : {static_cast<QWidget*>(Box(1)), static_cast<QWidget*>(Row(1, 1)),
                                static_cast<QWidget*>(Ok())}) {
            target->setFocus();
            for (Qt::KeyboardModifiers held :
                 {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
                Key(Qt::Key_Return, held);
                Key(Qt::Key_Enter, held | Qt::KeypadModifier);
            }
            Key(Qt::Key_Escape);
            // Lets queued events run first, so a close that was only posted by one of the keys is
            // noticed too.
            QCoreApplication::processEvents();
            EXPECT_TRUE(Dialog().isVisible()) << target->objectName().toStdString();
            EXPECT_EQ(Focus(), target);
        }
        EXPECT_EQ(StateOf(Scene()), before);
        CloseBox();
    });
    EXPECT_EQ(result, kCancel);
    EXPECT_EQ(StateOf(Scene()), before);
}

TEST_F(Param1, TabAndShiftTabGoRoundTheChosenRowsTheBoxesAndOk) {
    Open([&] {
        ASSERT_EQ(Focus(), Box(1));
        // A group is a single Tab stop, at its chosen row. That gives seven stops, three boxes, OK
        // and three rows, and the seventh Tab is back at the first box.
        const std::vector<QWidget*> forward = {Box(2),    Box(3),    Ok(),  Row(1, 0),
                                               Row(2, 0), Row(3, 1), Box(1)};
        for (QWidget* expected : forward) {
            Key(Qt::Key_Tab);
            EXPECT_EQ(Focus(), expected) << expected->objectName().toStdString();
        }
        const std::vector<QWidget*> backward = {Row(3, 1), Row(2, 0), Row(1, 0), Ok(),
                                                Box(3),    Box(2),    Box(1)};
        for (QWidget* expected : backward) {
            // Qt reports Shift+Tab as Key_Backtab with Shift held, so that is what has to be sent
            // to go backwards.
            Key(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(Focus(), expected) << expected->objectName().toStdString();
        }
        CloseBox();
    });
}

TEST_F(Param1, TabPassesOverAGroupWithNothingChosen) {
    Scene().Timer1.SetInterval(75);  // matches no speed, so the speed group stays empty
    Open([&] {
        ASSERT_EQ(Group(3)->ItemIndex(), -1);
        // Without a chosen row the speed group offers no stop, so the round takes six Tabs instead
        // of seven and goes from the water row straight to the first box.
        const std::vector<QWidget*> forward = {Box(2), Box(3), Ok(), Row(1, 0), Row(2, 0), Box(1)};
        for (QWidget* expected : forward) {
            Key(Qt::Key_Tab);
            EXPECT_EQ(Focus(), expected) << expected->objectName().toStdString();
        }
        // The same holds backwards: from the first box the step lands on the water row and not in
        // the speed group.
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focus(), Row(2, 0));
        CloseBox();
    });
}

TEST_F(Param1, ArrowKeysMoveAmongTheRowsOfAGroup) {
    const SceneState before = StateOf(Scene());
    Open([&] {
        // From the first box, four Tabs pass the second box, the third box and OK and reach the
        // fish group's chosen row.
        for (int i = 0; i < 4; ++i) Key(Qt::Key_Tab);
        ASSERT_EQ(Focus(), Row(1, 0));
        struct Step {
            Qt::Key key;
            int row;
        };
        // The movement wraps at both ends: Down goes 0, 1, 2 and back to 0, and Up from 0 goes to
        // 2. Left then steps back to 1 like Up, and Right forward to 2 like Down. The choice
        // follows the focus at each step.
        for (const Step& step :
             {Step{Qt::Key_Down, 1}, Step{Qt::Key_Down, 2}, Step{Qt::Key_Down, 0},
              Step{Qt::Key_Up, 2}, Step{Qt::Key_Left, 1}, Step{Qt::Key_Right, 2}}) {
            Key(step.key);
            EXPECT_EQ(Focus(), Row(1, step.row)) << QTest::toString(step.key);
            EXPECT_EQ(Group(1)->ItemIndex(), step.row);
        }
        // Tab goes on from the new choice to the next group, whose arrows move only its rows.
        Key(Qt::Key_Tab);
        EXPECT_EQ(Focus(), Row(2, 0));
        // Up from the first water row wraps to the last. The fish group has to stay at the row 2
        // chosen before, which the next check confirms together with the untouched speed.
        Key(Qt::Key_Up);
        EXPECT_EQ(Focus(), Row(2, 2));
        ExpectShown(2, 2, 1, true, true, true);
        EXPECT_EQ(StateOf(Scene()), before);
        CloseBox();
    });
}

TEST_F(Param1, TheFocusReturnsToWhereItWasAtTheNextShowing) {
    Open([&] {
        EXPECT_EQ(Focus(), Box(1));
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        EXPECT_EQ(Focus(), Box(3));
        CloseBox();
    });
    Open([&] {
        EXPECT_EQ(Focus(), Box(3));
        // Two Tabs from the third box pass OK and reach the fish row. Enter there presses OK
        // without moving the focus, so the next showing starts on that row and not on the button.
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        EXPECT_EQ(Focus(), Row(1, 0));
        Key(Qt::Key_Return);
    });
    Open([&] {
        EXPECT_EQ(Focus(), Row(1, 0));
        // The click on the second box takes the focus only until OK is clicked. A mouse click does
        // move the focus to the button, so the last showing starts on OK.
        Click(Box(2));
        Click(Ok());
    });
    Open([&] {
        EXPECT_EQ(Focus(), Ok());
        CloseBox();
    });
}

// A group left with the focus on a row the scene no longer has is focused on the
// scene's row when the dialog is shown again, so Space keeps the choice shown.
TEST_F(Param1, AfterTheReadBackTheFocusIsOnTheGroupsChosenRow) {
    struct Case {
        int group;
        int scenes;  // the row the scene has, and so the read-back chooses
        Qt::Key away;
        int left;  // the row the key leaves chosen and focused when the dialog is closed
    };
    // In the speed case the scene has row 1 and Down leaves row 2 chosen and focused. The next
    // showing chooses row 1 again, and the focus has to follow, or Space would choose row 2.
    const Case cases[] = {
        {1, 0, Qt::Key_Down, 1},
        {2, 0, Qt::Key_Up, 2},
        {3, 1, Qt::Key_Down, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const SceneState before = StateOf(Scene());
        Open([&] {
            // The number of Tabs varies, since the focus stays where the previous case left it.
            // The limit of 8 is more than the seven stops of a full round, so the loop ends even
            // if the row is never reached, and the ASSERT then reports it.
            for (int tabs = 0; tabs < 8 && Focus() != Row(c.group, c.scenes); ++tabs) {
                Key(Qt::Key_Tab);
            }
            ASSERT_EQ(Focus(), Row(c.group, c.scenes));
            Key(c.away);
            ASSERT_EQ(Focus(), Row(c.group, c.left));
            CloseBox();
        });
        ASSERT_EQ(StateOf(Scene()), before);
        const int result = Open([&] {
            EXPECT_EQ(Group(c.group)->ItemIndex(), c.scenes);
            EXPECT_EQ(Focus(), Row(c.group, c.scenes));
            // Space chooses the focused row, so an unchanged index shows that the focus and the
            // choice agree. Enter then applies the choices, and the scene must come out the same.
            Key(Qt::Key_Space);
            EXPECT_EQ(Group(c.group)->ItemIndex(), c.scenes);
            Key(Qt::Key_Return);
        });
        EXPECT_EQ(result, kOk);
        EXPECT_EQ(StateOf(Scene()), before);
    }
}

TEST_F(Param1, TheFishStaysStoppedAfterTheDialogClosesWithOrWithoutOk) {
    for (bool withOk : {true, false}) {
        SCOPED_TRACE(withOk ? "OK" : "close box");
        // Each pass needs its own start, because opening the dialog stops the swimming and closing
        // it does not resume it.
        Click(MainButton(1));  // "Start"
        ASSERT_TRUE(timers.running);
        const int swimming = Scene().Shape1.Left();
        timers.Fire();
        // Shows that ticks do move the fish before the dialog opens; otherwise the standstill
        // checked at the end would prove nothing.
        ASSERT_EQ(Scene().Shape1.Left(), swimming - 10);

        Open([&] {
            EXPECT_FALSE(Scene().Timer1.Enabled());
            EXPECT_FALSE(timers.running);
            if (withOk) {
                Click(Ok());
            } else {
                CloseBox();
            }
        });

        EXPECT_FALSE(Scene().Timer1.Enabled());
        EXPECT_FALSE(timers.running);
        const int stopped = Scene().Shape1.Left();
        // A tick is forced after the dialog has closed, so the fish has to stand still even when
        // the timer's callback is invoked, not just because no tick came.
        timers.Fire();
        QCoreApplication::processEvents();
        EXPECT_EQ(Scene().Shape1.Left(), stopped);
    }
}

}  // namespace
