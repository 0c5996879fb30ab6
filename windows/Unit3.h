#pragma once

#include <QDialog>
#include <memory>

class QKeyEvent;
class QShowEvent;

namespace Ui {
class TForm3;
}

// The options dialog "Param2": a column of toggle buttons per option, each press
// applied to the scene at once; OK only closes the dialog.
class TForm3 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // The close box, the system menu and Alt+F4 end here; they undo nothing.
    void reject() override;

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

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormActivate();

    std::unique_ptr<Ui::TForm3> ui_;
};

extern TForm3* Form3;
