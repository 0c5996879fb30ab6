#include "toolkit/controls/option_dialog.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShowEvent>

#include "toolkit/application/error_net.h"
#include "toolkit/controls/bit_btn.h"

namespace toolkit {

OptionDialog::OptionDialog(QWidget* parent) : QDialog(parent) {}

void OptionDialog::reject() {
    done(TBitBtn::kModalResultCancel);
}

void OptionDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;  // the desktop showing a minimised window again
    if (focusWidget() == nullptr) focusNextPrevChild(true);
    RunHandler([this] { FormActivate(); });
}

void OptionDialog::keyPressEvent(QKeyEvent* event) {
    // Escape would reject the dialog; a plain Enter reaches QDialog, which presses OK.
    if (event->matches(QKeySequence::Cancel) || TBitBtn::IsModifiedEnter(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace toolkit
