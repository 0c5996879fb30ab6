#pragma once

#include <QDialog>

class QEvent;
class QKeyEvent;
class QShowEvent;

namespace toolkit {

// What the two option dialogs share. The close box, the system menu and Alt+F4 give
// the result Cancel and undo nothing; Escape, and Enter held with Shift, Ctrl or Alt,
// do nothing, and a plain Enter presses OK whatever control has the focus. Each showing runs
// FormActivate behind the error net, the desktop restoring a minimised dialog does not; at the
// first showing the focus goes where Tab would first take it, and later it stays on the control
// that had it when the dialog was hidden.
class OptionDialog : public QDialog {
    Q_OBJECT
public:
    // The result of a showing closed by the OK button, and of one closed any other way.
    static constexpr int kModalResultOk = 1;
    static constexpr int kModalResultCancel = 2;

    // Enter held with Shift, Ctrl or Alt: no press of OK, wherever the focus is.
    static bool IsModifiedEnter(const QKeyEvent* event);

    void reject() override;

protected:
    explicit OptionDialog(QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Loads the dialog's controls from the scene.
    virtual void FormActivate() = 0;
};

}  // namespace toolkit
