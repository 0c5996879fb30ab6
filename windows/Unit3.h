#pragma once

#include <memory>

#include "toolkit/controls/option_dialog.h"

namespace Ui {
class TForm3;
}

// The options dialog "Param2": a column of toggle buttons per option, each press
// applied to the scene at once; OK only closes the dialog.
class TForm3 final : public toolkit::OptionDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

public slots:
    void SBtn1Click();   // "Золотая рыбка"
    void SBtn2Click();   // "Карась"
    void SBtn3Click();   // "Синяя рыбка"
    void SBtn4Click();   // "Быстрая"
    void SBtn5Click();   // "Средняя"
    void SBtn6Click();   // "Медленная"
    void SBtn7Click();   // "Темно-синий"
    void SBtn8Click();   // "Голубой"
    void SBtn9Click();   // "Синий"
    void SBtn10Click();  // "Сундук"
    void SBtn11Click();  // "Пузырьки"
    void SBtn12Click();  // "Камешки"

private:
    void FormActivate() override;

    std::unique_ptr<Ui::TForm3> ui_;
};

extern TForm3* Form3;
