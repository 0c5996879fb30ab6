#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm2;
}

// The options dialog "Param1": three choice groups and three boxes, loaded from the
// scene each time it is shown and applied to it only when OK is pressed.
class TForm2 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // The close box, the system menu and Alt+F4 end here: the result is Cancel and
    // nothing is applied.
    void reject() override;

public slots:
    void BitBtn1Click();  // OK

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormActivate();

    std::unique_ptr<Ui::TForm2> ui_;
};

extern TForm2* Form2;
