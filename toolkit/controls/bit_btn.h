#pragma once

#include <QPushButton>

namespace toolkit {

// The OK button of the option dialogs: "OK" beside a green check mark, the
// dialog's default button. A click gives the dialog the result OK at once;
// the dialog closes once every handler of the click has run, so a handler of
// the window still sees it shown. Enter presses it only with no Shift, Ctrl or
// Alt held, also when it has the focus.
class TBitBtn final : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The check mark 4 pixels left of the caption, the pair centred on the button.
    void paintEvent(QPaintEvent* event) override;

private:
    void CloseDialogWithResult();
};

}  // namespace toolkit
