#include "toolkit/controls/bit_btn.h"

#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "resources/pictures.h"
#include "toolkit/controls/option_dialog.h"
#include "toolkit/drawing/compiled_pixmap.h"

namespace {

// The mark's pixels compiled in, like the program's icon, with a picture of twice the
// size for screens of two device pixels to the pixel, where the small one would be
// blown up.
QIcon CheckMark() {
    QIcon mark{toolkit::PixmapOf(resources::CheckMark())};
    QPixmap large = toolkit::PixmapOf(resources::CheckMarkAt2x());
    large.setDevicePixelRatio(2);
    mark.addPixmap(large);
    return mark;
}

}  // namespace

namespace toolkit {

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    setIcon(CheckMark());
    setIconSize(QSize(18, 18));
    setDefault(true);
    connect(this, &QAbstractButton::clicked, this, &TBitBtn::CloseDialogWithResult);
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
    // QPushButton clicks on Enter whatever the modifiers, and QDialog on the keypad's
    // Enter; a modified Enter goes no further.
    if (OptionDialog::IsModifiedEnter(event)) return;
    QPushButton::keyPressEvent(event);
}

void TBitBtn::CloseDialogWithResult() {
    auto* dialog = qobject_cast<QDialog*>(window());
    if (dialog == nullptr) return;
    dialog->setResult(OptionDialog::kModalResultOk);
    // Queued: the window's own handler of this click runs first, with the dialog still shown.
    QMetaObject::invokeMethod(
        dialog, [dialog] { dialog->done(OptionDialog::kModalResultOk); }, Qt::QueuedConnection);
}

namespace {

constexpr int kMarkSize = 18;
constexpr int kMarkToCaption = 4;
constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;

}  // namespace

// The style's own label puts the caption closer to the mark than this button has it,
// so the style draws the frame and face and the button its mark and caption.
void TBitBtn::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QIcon mark = option.icon;
    const QString caption = option.text;
    option.icon = QIcon();
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    // Held down, the label moves as far as the style moves a pressed button's label.
    QPoint shift;
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        shift = {style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                 style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this)};
    }
    const int captionWidth =
        caption.isEmpty() ? 0 : fontMetrics().size(kCaptionFlags, caption).width();
    const int pairWidth = kMarkSize + (caption.isEmpty() ? 0 : kMarkToCaption + captionWidth);
    const QPoint markAt = QPoint((width() - pairWidth) / 2, (height() - kMarkSize) / 2) + shift;
    painter.drawPixmap(markAt, mark.pixmap(iconSize(), devicePixelRatio(),
                                           isEnabled() ? QIcon::Normal : QIcon::Disabled));
    if (caption.isEmpty()) return;
    const QRect captionBox(markAt.x() + kMarkSize + kMarkToCaption, shift.y(), captionWidth,
                           height());
    painter.drawItemText(captionBox, kCaptionFlags, palette(), isEnabled(), caption,
                         QPalette::ButtonText);
}

}  // namespace toolkit
