#include "Unit1.h"

#include "Unit2.h"
#include "Unit3.h"
#include "scene/swim.h"
#include "toolkit/error_net.h"
#include "toolkit/layout.h"
#include "toolkit/qt_canvas.h"
#include "ui_Unit1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent, scene::TimerService* timers)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      aquarium_(std::make_unique<scene::Aquarium>(timers != nullptr ? *timers : qtTimers_)) {
    ui_->setupUi(this);
    toolkit::ApplyLayoutProperties(this);
    aquarium_->Label1.AutoSize(toolkit::QtTextMeasurer());
    aquarium_->Timer1.SetOnTimer([this] { Timer1Timer(); });
    FormCreate();
    ui_->Panel1->SetScene(aquarium_->Panel1);
    ui_->Button1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    aquarium_->FormCreate();
}

void TForm1::Timer1Timer() {
    toolkit::RunHandler([this] { scene::SwimTick(*aquarium_); });
}

void TForm1::Button1Click() {
    toolkit::RunHandler([this] { aquarium_->Timer1.SetEnabled(true); });
}

void TForm1::Button2Click() {
    toolkit::RunHandler([this] { aquarium_->Timer1.SetEnabled(false); });
}

void TForm1::Button3Click() {
    toolkit::RunHandler([this] {
        aquarium_->Timer1.SetEnabled(false);
        Form2->exec();
    });
}

void TForm1::Button4Click() {
    toolkit::RunHandler([this] {
        aquarium_->Timer1.SetEnabled(false);
        Form3->exec();
    });
}
