#include "Unit1.h"

#include <QApplication>
#include <utility>

#include "Unit2.h"
#include "Unit3.h"
#include "scene/swim.h"
#include "toolkit/application/application.h"
#include "toolkit/controls/layout.h"
#include "toolkit/drawing/qt_canvas.h"
#include "toolkit/errors/error_net.h"
#include "ui_Unit1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent, scene::TimerService* timers)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      qtTimers_(toolkit::ApplicationClicks()),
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
    ShowOptions(Form2);
}

void TForm1::Button4Click() {
    ShowOptions(Form3);
}

// The click that opens a dialog can come in the same batch of window-system events as
// the one that closes the dialog shown before: it is then delivered while that showing's
// exec() is still returning, where QDialog refuses to be shown again. Such a click is
// kept, and acted on as soon as the earlier showing has ended.
void TForm1::ShowOptions(QDialog* dialog) {
    if (showingOptions_) {
        // Nothing modal on screen: the click reached the main window as the user saw it,
        // enabled. A later click would have met the dialog this one opens, so it is not kept.
        if (nextOptions_ == nullptr && QApplication::activeModalWidget() == nullptr)
            nextOptions_ = dialog;
        return;
    }
    showingOptions_ = true;
    for (QDialog* next = dialog; next != nullptr; next = std::exchange(nextOptions_, nullptr)) {
        toolkit::RunHandler([this, next] {
            aquarium_->Timer1.SetEnabled(false);
            next->exec();
        });
        // Closing the main window in the same batch ends the program; nothing more opens.
        if (!isVisible()) nextOptions_ = nullptr;
    }
    showingOptions_ = false;
}
