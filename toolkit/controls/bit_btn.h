#pragma once

#include <QPushButton>

namespace toolkit {

// The OK button of the option dialogs: "OK" beside a green check mark, the
// dialog's default button. A click gives the dialog the result OK (1) at once;
// the dialog closes once every handler of the click has run, so a handler of
// the window still sees it shown. Enter presses it only with no Shift, Ctrl or
// Alt held, also when it has the focus.
class TBitBtn final : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kModalResultOk = 1;
    static constexpr int kModalResultCancel = 2;

    explicit TBitBtn(QWidget* parent = nullptr);

    // Enter held with Shift, Ctrl or Alt: no press of OK, wherever the focus is.
    static bool IsModifiedEnter(const QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The check mark 4 pixels left of the caption, the pair centred on the button.
    void paintEvent(QPaintEvent* event) override;

private:
    void CloseDialogWithResult();
};

}  // namespace toolkit
