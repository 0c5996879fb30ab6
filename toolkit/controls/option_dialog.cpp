#include "toolkit/controls/option_dialog.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShowEvent>

#include "toolkit/errors/error_net.h"

namespace toolkit {

bool OptionDialog::IsModifiedEnter(const QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter &&
           (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

OptionDialog::OptionDialog(QWidget* parent) : QDialog(parent) {}

void OptionDialog::reject() {
    done(kModalResultCancel);
}

void OptionDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;  // the desktop showing a minimised window again
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
    if (focusWidget() == nullptr) focusNextPrevChild(true);
    RunHandler([this] { FormActivate(); });
}

void OptionDialog::keyPressEvent(QKeyEvent* event) {
    // Escape would reject the dialog; a plain Enter reaches QDialog, which presses OK.
    if (event->matches(QKeySequence::Cancel) || IsModifiedEnter(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Some platform themes (GTK's) make Return and Enter press a focused check box or
// radio button, as Space does, before the dialog sees the key: in these dialogs the
// keys are the dialog's, whatever control has the focus.
bool OptionDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace toolkit
