#include "bit_btn.h"

#include <QDialog>
#include <QIcon>
#include <QMetaObject>
#include <QPixmap>

#include "resources/check_mark.xpm"

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    setIcon(QIcon(QPixmap(check_mark_xpm)));  // compiled in, like the program's icon
    setIconSize(QSize(18, 18));
    setDefault(true);
    connect(this, &QAbstractButton::clicked, this, &TBitBtn::CloseDialogWithResult);
}

void TBitBtn::CloseDialogWithResult() {
    auto* dialog = qobject_cast<QDialog*>(window());
    if (dialog == nullptr) return;
    dialog->setResult(kModalResultOk);
    // Queued: the window's own handler of this click runs first, with the dialog still shown.
    QMetaObject::invokeMethod(
        dialog, [dialog] { dialog->done(kModalResultOk); }, Qt::QueuedConnection);
}
