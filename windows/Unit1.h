#pragma once

#include <QWidget>
#include <memory>

#include "scene/aquarium.h"
#include "toolkit/application/timer_service.h"

class QDialog;

namespace Ui {
class TForm1;
}

// The main window: the aquarium and the column of buttons that drive it.
class TForm1 final : public QWidget {
    Q_OBJECT
public:
    // The clock asks `timers` for its ticks; by default the window's own Qt timers.
    explicit TForm1(QWidget* parent = nullptr, scene::TimerService* timers = nullptr);
    ~TForm1() override;

    scene::Aquarium& Aquarium() { return *aquarium_; }
    const scene::Aquarium& Aquarium() const { return *aquarium_; }

public slots:
    void Button1Click();  // "Start"
    void Button2Click();  // "Stop"
    void Button3Click();  // "SetParam1"
    void Button4Click();  // "SetParam2"

private:
    void FormCreate();
    void Timer1Timer();
    // Stops the swim clock and shows one of the option dialogs modally.
    void ShowOptions(QDialog* dialog);

    std::unique_ptr<Ui::TForm1> ui_;
    toolkit::QtTimerService qtTimers_;
    std::unique_ptr<scene::Aquarium> aquarium_;
    bool showingOptions_ = false;     // an option dialog's exec() has not returned yet
    QDialog* nextOptions_ = nullptr;  // clicked for while the last showing was ending
};

extern TForm1* Form1;
