/*
 * Checks the dialogs' OK button: its picture, its default status, how it closes a modal dialog,
 * which Enter keys press it, and where its check mark and caption are drawn. The fixture builds a
 * bare dialog with the button in it, and Exec runs that dialog modally while a callback acts on
 * it. The layout test grabs the painted button, finds the mark by its green pixels and the caption
 * by its dark ones, and works back from those to the positions that the drawing started from.
 */
#include "toolkit/controls/bit_btn.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include "resources/check_mark.xpm"
#include "resources/check_mark@2x.xpm"
#include "tests/support/modal_dialog.h"

namespace {

// The OK button where the dialogs have it, in their font.
class OkButton : public ::testing::Test {
protected:
    // The size in pixels keeps the text independent of the screen's dots per inch. The button
    // takes the font from the dialog, which is its parent and also deletes it.
    OkButton() {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPixelSize(11);
        dialog.setFont(font);
        dialog.resize(315, 233);
        button = new toolkit::TBitBtn(&dialog);
        button->setGeometry(240, 208, 75, 25);
        button->setText(QStringLiteral("OK"));
    }

    // Runs the dialog modally, doing `whileOpen` once it is active; returns its result.
    int Exec(const std::function<void()>& whileOpen) {
        const int result = RunModal(
            dialog, [&] { dialog.exec(); }, whileOpen);
        EXPECT_NE(result, kLeftOpen) << "the dialog did not close";
        return result;
    }

    QDialog dialog;
    toolkit::TBitBtn* button;
};

// The button's mark at each ratio it has a picture for is that picture, pixel for pixel.
TEST_F(OkButton, TheCheckMarkIsItsPictureExactlyAtEachRatio) {
    const struct {
        qreal Ratio;
        const char* const* Picture;
    } rows[] = {{1, check_mark_xpm}, {2, check_mark_2x_xpm}};
    for (const auto& row : rows) {
        const QPixmap mark = button->icon().pixmap(QSize(18, 18), row.Ratio);
        EXPECT_EQ(mark.devicePixelRatio(), row.Ratio);
        // Both images are brought to one format, so that the comparison is of their pixels and not
        // of how they are stored.
        const QImage shown = mark.toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage drawn = QImage(row.Picture).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown.size(), drawn.size()) << "at ratio " << row.Ratio;
        EXPECT_TRUE(shown == drawn) << "at ratio " << row.Ratio;
    }
}

TEST_F(OkButton, IsTheDialogsDefaultButton) {
    EXPECT_TRUE(button->isDefault());
    EXPECT_EQ(button->iconSize(), QSize(18, 18));
}

TEST_F(OkButton, AClickGivesResultOkAndTheWindowsHandlerRunsWhileTheDialogIsShown) {
    bool handlerRan = false;
    bool shownInHandler = false;
    int resultInHandler = 0;
    // The handler records what it sees while it runs: the result must already be 1, yet the dialog
    // must not have been hidden.
    QObject::connect(button, &QAbstractButton::clicked, &dialog, [&] {
        handlerRan = true;
        shownInHandler = dialog.isVisible();
        resultInHandler = dialog.result();
    });

    const int result = Exec([&] { QTest::mouseClick(button, Qt::LeftButton); });

    EXPECT_EQ(result, 1);
    EXPECT_TRUE(handlerRan);
    EXPECT_TRUE(shownInHandler);
    EXPECT_EQ(resultInHandler, 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(OkButton, EnterPressesItOnlyWithoutShiftCtrlOrAlt) {
    // The last entry shows that the keypad flag does not excuse Shift.
    const Qt::KeyboardModifiers refused[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                             Qt::AltModifier,
                                             Qt::ShiftModifier | Qt::KeypadModifier};
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, &dialog, [&] { ++clicks; });

    const int result = Exec([&] {
        button->setFocus();
        for (Qt::KeyboardModifiers modifiers : refused) {
            // The key goes to the dialog's window and not straight to the button, so it takes the
            // route of a real key press.
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Return, modifiers);
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Enter, modifiers);
        }
        // Gives a queued click or close the chance to happen before the checks that nothing did.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(clicks, 0);
        // The Enter key of the numeric keypad carries KeypadModifier by itself, so that flag alone
        // must not refuse the press. After eight refused presses this is the only click counted.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    });

    EXPECT_EQ(result, 1);
    EXPECT_EQ(clicks, 1);
}

// Where the non-transparent part of the check mark lies in its 18 by 18 picture.
QRect InkOfCheckMarkPicture() {
    const QImage picture(check_mark_xpm);
    EXPECT_EQ(picture.size(), QSize(18, 18));
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Uniting with an empty rectangle gives the other one, so the first inked pixel starts
            // the box and later ones stretch it.
            if (qAlpha(picture.pixel(x, y)) != 0) ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// Green must lead both other channels by more than 60, which leaves out white, black and every
// grey.
bool IsGreen(QRgb p) {
    return qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60;
}

// Green has to be excluded by name, because darkness is not enough: qGray of (0, 128, 0) is 64,
// well under 128.
bool IsText(QRgb p) {
    return !IsGreen(p) && qGray(p) < 128;
}

// How far right of its pen position a text's first dark pixel falls.
int InkOffsetOfText(const QFont& font, const QString& text) {
    QImage image(60, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    constexpr int kPen = 20;
    {
        // The painter must be finished before the image is read, so it lives in a block of its
        // own.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(kPen, 0, 40, 30), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // Going column by column makes the first hit the leftmost dark pixel. A hit in column 21 gives
    // 1, as the pen is at 20.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (IsText(image.pixel(x, y))) return x - kPen;
        }
    }
    ADD_FAILURE() << "no text drawn";
    return 0;
}

TEST_F(OkButton, TheCheckMarkSitsFourPixelsLeftOfTheCaptionAndThePairIsCentred) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.setFocus();  // no focus frame on the button
    const QImage image = button->grab().toImage();
    // A grab is in device pixels, so this size also confirms a ratio of 1, at which the pixel
    // positions below can be compared with widget sizes.
    ASSERT_EQ(image.size(), QSize(75, 25));

    QRect green, text;
    // Inside the button's frame only.
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            const QRgb p = image.pixel(x, y);
            if (IsGreen(p)) green |= QRect(x, y, 1, 1);
            if (IsText(p)) text |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(green.isEmpty());
    ASSERT_FALSE(text.isEmpty());

    const QRect pictureInk = InkOfCheckMarkPicture();
    EXPECT_EQ(green.size(), pictureInk.size()) << "the check mark is drawn at its own size";
    // The ink's place in the picture is taken off its place on the button to find the picture's
    // corner. Ink starting at (3, 4) in the picture and at (15, 7) on the button puts the corner
    // at (12, 3).
    const QRect mark(green.topLeft() - pictureInk.topLeft(), QSize(18, 18));

    // 4 pixels from the mark to where the caption's pen starts.
    const int gap =
        text.left() - InkOffsetOfText(button->font(), button->text()) - (mark.right() + 1);
    // QRect's right() is the last column inside, hence the 1 added to it. With the mark ending at
    // column 30 and dark text from column 36 with an offset of 1, the gap is 36 - 1 - 31 = 4.
    EXPECT_EQ(gap, 4);

    const int captionWidth = button->fontMetrics().horizontalAdvance(button->text());
    const int pairLeft = mark.left();
    const int pairRight = mark.right() + 1 + 4 + captionWidth;  // one past the end
    // The difference is twice the distance between the two centres, so 2 allows the pair to be one
    // pixel off. A pair 20..56 in 75 gives 1.
    EXPECT_LE(std::abs((pairLeft + pairRight) - image.width()), 2)
        << "pair " << pairLeft << ".." << pairRight << " in " << image.width();
    EXPECT_LE(std::abs((mark.top() + mark.bottom() + 1) - image.height()), 2)
        << "mark rows " << mark.top() << ".." << mark.bottom();
}

}  // namespace
