#pragma once

#include <QPushButton>

// The OK button of the option dialogs: "OK" with a green check mark 4 pixels to
// its left, the pair centred on the button; the dialog's default button. A click gives the dialog
// the result OK (1) at once; the dialog closes once every handler of the click has run, so a
// handler of the window still sees it shown. Enter presses it only with no Shift, Ctrl or Alt held,
// whether it has the focus or not.
class TBitBtn final : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kModalResultOk = 1;

    explicit TBitBtn(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CloseDialogWithResult();
};
