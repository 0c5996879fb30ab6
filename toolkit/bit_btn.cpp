#include "bit_btn.h"

#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QMetaObject>

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    setIcon(QIcon(QStringLiteral(":/check_mark.xpm")));
    setIconSize(QSize(18, 18));
    setDefault(true);
    connect(this, &QAbstractButton::clicked, this, &TBitBtn::CloseDialogWithResult);
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
    // QPushButton clicks on Enter whatever the modifiers. Enter with Shift, Ctrl or Alt
    // is no press of OK; passed on to the dialog, it does nothing there either.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter &&
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TBitBtn::CloseDialogWithResult() {
    auto* dialog = qobject_cast<QDialog*>(window());
    if (dialog == nullptr) return;
    dialog->setResult(kModalResultOk);
    // Queued: the window's own handler of this click runs first, with the dialog still shown.
    QMetaObject::invokeMethod(
        dialog, [dialog] { dialog->done(kModalResultOk); }, Qt::QueuedConnection);
}
