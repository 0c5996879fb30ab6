/*
 * Drives a three-row radio group through code, mouse and keyboard, then checks where its rows lie
 * and what it paints. The behaviour tests compare the group's index with the checked state, focus
 * or tab policy of its rows, so the two views of one choice cannot drift apart. The geometry tests
 * rest on pixel sizes worked out from the caption font, which is why the font is fixed before
 * anything is measured. Tests that need focus or a picture show the window first.
 */
#include "toolkit/controls/radio_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QRadioButton>
#include <QTest>
#include <QtMath>
#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/modal_dialog.h"

namespace {

// A group on a window in the dialogs' font, as the layouts make it.
class ChoiceGroup : public ::testing::Test {
protected:
    explicit ChoiceGroup(QRect geometry = {0, 0, 121, 105}) {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPixelSize(11);
        window.setFont(font);
        window.resize(200, 200);
        group = new toolkit::TRadioGroup(&window);
        group->setGeometry(geometry);
        group->SetCaption(QStringLiteral("Вид Рыбки"));
        group->SetItems({QStringLiteral("Золотая рыбка"), QStringLiteral("Карась"),
                         QStringLiteral("Синняя рыбка")});
    }

    // Focus and key delivery depend on the window being active, so tests that use them call this
    // before touching a row.
    void Show() {
        window.show();
        ASSERT_TRUE(BecomesActive(&window));
    }

    std::vector<bool> Checked() const {
        std::vector<bool> checked;
        for (int i = 0; i < 3; ++i) checked.push_back(group->Row(i)->isChecked());
        return checked;
    }

    // Owns the group as its parent, so the raw pointer below is valid for as long as the window
    // lives and is never deleted by hand.
    QDialog window;
    toolkit::TRadioGroup* group;
};

TEST_F(ChoiceGroup, StartsWithNothingChosen) {
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(group->Row(0)->text(), QStringLiteral("Золотая рыбка"));
    EXPECT_EQ(group->Row(2)->text(), QStringLiteral("Синняя рыбка"));
    EXPECT_EQ(group->Row(3), nullptr);
    EXPECT_EQ(group->Row(-1), nullptr);
}

// The cases run on one group, so each also starts from the choice the last one left: going from 2
// to -1 must uncheck a row, and setting 1 after 100 must leave the clamped end again.
TEST_F(ChoiceGroup, ItemIndexFromCodeChecksOneRowAndClampsIntoRange) {
    struct Case {
        int set, expected;
    };
    const Case cases[] = {{1, 1},   {0, 0}, {2, 2},   {-1, -1},      {3, 2},
                          {100, 2}, {1, 1}, {-2, -1}, {INT_MIN, -1}, {INT_MAX, 2}};
    for (const Case& c : cases) {
        group->SetItemIndex(c.set);
        EXPECT_EQ(group->ItemIndex(), c.expected) << "set " << c.set;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(group->Row(i)->isChecked(), i == c.expected)
                << "set " << c.set << " row " << i;
        }
    }
    // The property the layouts use goes the same way.
    group->setProperty("ItemIndex", 7);
    // Reading back 2 also proves that the property is a declared one: Qt would store an undeclared
    // name as a dynamic property and return the 7 unchanged.
    EXPECT_EQ(group->property("ItemIndex").toInt(), 2);
}

TEST_F(ChoiceGroup, AClickChoosesTheRowAndAClickOnTheChosenRowKeepsIt) {
    Show();
    group->SetItemIndex(0);
    // Row 1 comes twice in succession; the second click lands on a row already chosen and must not
    // clear it.
    for (int row : {2, 1, 1, 0}) {
        QRadioButton* button = group->Row(row);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        EXPECT_EQ(group->ItemIndex(), row);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(group->Row(i)->isChecked(), i == row) << row;
        EXPECT_TRUE(button->hasFocus());
    }
}

TEST_F(ChoiceGroup, ArrowKeysMoveTheChoiceRoundTheRows) {
    Show();
    group->SetItemIndex(0);
    group->Row(0)->setFocus();
    struct Step {
        Qt::Key key;
        int expected;
    };
    const Step steps[] = {{Qt::Key_Down, 1},  {Qt::Key_Down, 2}, {Qt::Key_Down, 0},
                          {Qt::Key_Up, 2},    {Qt::Key_Up, 1},   {Qt::Key_Right, 2},
                          {Qt::Key_Right, 0}, {Qt::Key_Left, 2}};
    for (const Step& step : steps) {
        // The key goes to the window, which passes it to the focused widget. Focus therefore has
        // to move along with the choice, or the next step would start from the wrong row.
        QTest::keyClick(window.windowHandle(), step.key);
        EXPECT_EQ(group->ItemIndex(), step.expected) << QTest::toString(step.key);
        EXPECT_TRUE(group->Row(step.expected)->hasFocus()) << step.expected;
    }
}

TEST_F(ChoiceGroup, OnlyTheChosenRowIsATabStop) {
    // With -1 no row equals the index, so none of the three may be a tab stop.
    for (int chosen : {-1, 0, 1, 2}) {
        group->SetItemIndex(chosen);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bool(group->Row(i)->focusPolicy() & Qt::TabFocus), i == chosen)
                << "chosen " << chosen << " row " << i;
            // Rows outside the tab order must still take focus from the mouse.
            EXPECT_TRUE(group->Row(i)->focusPolicy() & Qt::ClickFocus);
        }
    }
}

TEST(ChoiceGroupTabOrder, RowsFollowTheGroupHoweverLateTheItemsAreSet) {
    QDialog window;
    auto* before = new QCheckBox(QStringLiteral("before"), &window);
    auto* group = new toolkit::TRadioGroup(&window);
    auto* after = new QCheckBox(QStringLiteral("after"), &window);
    // Qt appends new widgets to the end of the focus chain, so rows made here would come after the
    // last check box unless the group moved them behind itself.
    group->SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    group->SetItemIndex(1);
    window.show();
    ASSERT_TRUE(BecomesActive(&window));

    before->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    // Tab enters at the chosen row, passing row 0, and the next Tab leaves the group without
    // stopping at row 2.
    EXPECT_EQ(QApplication::focusWidget(), group->Row(1));
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
}

// The rows share the height below the caption line, what does not divide going half
// above them; they start 8 in and leave 10 of the width.
struct RowLayoutCase {
    int width, height;
    int firstTop, rowHeight;
};

class ChoiceGroupRows : public ::testing::TestWithParam<RowLayoutCase> {};

// With a caption line of 13, a height of 107 leaves 107 - 13 - 5 = 89: three rows of 29 and 2
// over, half of which moves the first top from 14 to 15. The window is never shown, so the rows
// must be in place once SetItems returns.
TEST_P(ChoiceGroupRows, FollowTheGroupsSize) {
    const RowLayoutCase c = GetParam();
    QWidget window;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    window.setFont(font);
    auto* group = new toolkit::TRadioGroup(&window);
    group->setGeometry(0, 0, c.width, c.height);
    group->SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(group->Row(i)->geometry(),
                  QRect(8, c.firstTop + i * c.rowHeight, c.width - 10, c.rowHeight))
            << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChoiceGroupRows,
                         ::testing::Values(RowLayoutCase{121, 105, 14, 29},  // the dialogs' size
                                           RowLayoutCase{105, 105, 14, 29},
                                           RowLayoutCase{121, 106, 14, 29},  // one left over
                                           RowLayoutCase{121, 107, 15, 29},  // two left over
                                           RowLayoutCase{121, 108, 14, 30},
                                           RowLayoutCase{60, 50, 15, 10}),
                         [](const ::testing::TestParamInfo<RowLayoutCase>& info) {
                             // The size is the test's name, and names must be unique, so two cases
                             // cannot share both width and height.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(ChoiceGroup, RowsFollowAResizeAndAFontChange) {
    Show();
    group->resize(121, 135);  // 117 below the caption line: 39 a row
    EXPECT_EQ(group->Row(1)->geometry(), QRect(8, 14 + 39, 111, 39));

    QFont bigger = group->font();
    bigger.setPixelSize(22);
    group->setFont(bigger);
    // The caption line's pixel rows, above and below the baseline; no gap between lines.
    const QFontMetricsF metrics(bigger);
    // Ascent and descent are rounded up separately, which can give one pixel more than rounding
    // their sum: 17.2 and 4.3 make 18 + 5 = 23, not 22.
    const int textHeight = qCeil(metrics.ascent()) + qCeil(metrics.descent());
    const int space = 135 - textHeight - 5;
    // The remainder is taken first and then halved, so 0 or 1 pixel over adds nothing and 2 add
    // one.
    EXPECT_EQ(group->Row(0)->geometry().top(), textHeight + 1 + space % 3 / 2);
    EXPECT_EQ(group->Row(0)->height(), space / 3);
}

TEST_F(ChoiceGroup, TheEtchedFrameRunsThroughTheCaptionLineUnderTheCaption) {
    Show();
    const QImage image = group->grab().toImage();
    // The fixed coordinates below hold only when one picture pixel stands for one widget pixel.
    ASSERT_EQ(image.size(), QSize(121, 105));
    // The desktop's button shadow and button highlight, as its scheme gives them.
    const QRgb shadow = group->palette().color(QPalette::Dark).rgb();
    const QRgb highlight = group->palette().color(QPalette::Light).rgb();
    const QRgb background = group->palette().window().color().rgb();
    ASSERT_NE(shadow, highlight);
    ASSERT_NE(shadow, background);
    auto at = [&](int x, int y) { return image.pixel(x, y); };

    // The caption line is 13 high, so the top edge is at row 5, shadow over highlight.
    const int top = 5;
    for (int x : {100, 110, 118}) {
        EXPECT_EQ(at(x, top - 1), background) << x;
        EXPECT_EQ(at(x, top), shadow) << x;
        EXPECT_EQ(at(x, top + 1), highlight) << x;
        EXPECT_EQ(at(x, 103), shadow) << x;
        EXPECT_EQ(at(x, 104), highlight) << x;
    }
    for (int y : {20, 50, 100}) {
        EXPECT_EQ(at(0, y), shadow) << y;
        EXPECT_EQ(at(1, y), highlight) << y;
        EXPECT_EQ(at(119, y), shadow) << y;
        EXPECT_EQ(at(120, y), highlight) << y;
    }

    // The caption sits on the window's background from x 8 and hides the edge beneath it.
    // Text is never as light as the highlight, so the highlight row shows where it is.
    EXPECT_EQ(at(7, top), shadow);
    EXPECT_EQ(at(7, top + 1), highlight);
    // Walks along the highlight row to the first column where the edge shows again, which is where
    // the caption's background ends.
    int captionEnd = 8;
    while (captionEnd < image.width() && at(captionEnd, top + 1) != highlight) ++captionEnd;
    EXPECT_EQ(at(captionEnd, top), shadow);

    // These starting values fail the checks below if no ink is found.
    int firstInk = image.width(), lastInk = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < 13; ++y) {
            const QRgb p = at(x, y);
            // Frame pixels share these rows with the letters and must not count as ink.
            if (p == background || p == shadow || p == highlight) continue;
            firstInk = std::min(firstInk, x);
            lastInk = std::max(lastInk, x);
        }
    }
    EXPECT_GE(firstInk, 8);
    EXPECT_LE(firstInk, 9);
    EXPECT_GT(lastInk, 8 + 40) << "the caption is drawn";
    EXPECT_GT(captionEnd, lastInk);
    // Together with the check above, this lets the background reach one to three columns past the
    // last ink.
    EXPECT_LE(captionEnd, lastInk + 3);
}

}  // namespace
