#pragma once

#include <memory>

#include "toolkit/controls/option_dialog.h"

namespace Ui {
class TForm2;
}

// The options dialog "Param1": three choice groups and three boxes, loaded from the
// scene each time it is shown and applied to it only when OK is pressed; closed any
// other way it applies nothing.
class TForm2 final : public toolkit::OptionDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

public slots:
    void BitBtn1Click();  // OK

private:
    void FormActivate() override;

    std::unique_ptr<Ui::TForm2> ui_;
};

extern TForm2* Form2;
