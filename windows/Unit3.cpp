#include "Unit3.h"

#include "Unit1.h"
#include "scene/options.h"
#include "toolkit/application/error_net.h"
#include "toolkit/controls/layout.h"
#include "ui_Unit3.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent)
    : toolkit::OptionDialog(parent), ui_(std::make_unique<Ui::TForm3>()) {
    ui_->setupUi(this);
    toolkit::ApplyLayoutProperties(this);
}

TForm3::~TForm3() = default;

void TForm3::FormActivate() {
    // Setting Down applies nothing; an option the scene matches no row of keeps its button.
    const scene::Aquarium& aquarium = Form1->Aquarium();
    toolkit::TSpeedButton* const fishKinds[] = {ui_->SBtn1, ui_->SBtn2, ui_->SBtn3};
    toolkit::TSpeedButton* const speeds[] = {ui_->SBtn4, ui_->SBtn5, ui_->SBtn6};
    toolkit::TSpeedButton* const waterColors[] = {ui_->SBtn7, ui_->SBtn8, ui_->SBtn9};
    if (const auto row = scene::ReadFishKind(aquarium)) fishKinds[*row]->SetDown(true);
    if (const auto row = scene::ReadSpeed(aquarium)) speeds[*row]->SetDown(true);
    if (const auto row = scene::ReadWaterColor(aquarium)) waterColors[*row]->SetDown(true);
    ui_->SBtn10->SetDown(scene::GroupShown(aquarium, scene::DisplayGroup::Chest));
    ui_->SBtn11->SetDown(scene::GroupShown(aquarium, scene::DisplayGroup::Bubbles));
    ui_->SBtn12->SetDown(scene::GroupShown(aquarium, scene::DisplayGroup::Pebbles));
}

void TForm3::SBtn1Click() {
    toolkit::RunHandler([this] { scene::ApplyFishKind(Form1->Aquarium(), 0); });
}

void TForm3::SBtn2Click() {
    toolkit::RunHandler([this] { scene::ApplyFishKind(Form1->Aquarium(), 1); });
}

void TForm3::SBtn3Click() {
    toolkit::RunHandler([this] { scene::ApplyFishKind(Form1->Aquarium(), 2); });
}

void TForm3::SBtn4Click() {
    toolkit::RunHandler([this] { scene::ApplySpeed(Form1->Aquarium(), 0); });
}

void TForm3::SBtn5Click() {
    toolkit::RunHandler([this] { scene::ApplySpeed(Form1->Aquarium(), 1); });
}

void TForm3::SBtn6Click() {
    toolkit::RunHandler([this] { scene::ApplySpeed(Form1->Aquarium(), 2); });
}

void TForm3::SBtn7Click() {
    toolkit::RunHandler([this] { scene::ApplyWaterColor(Form1->Aquarium(), 0); });
}

void TForm3::SBtn8Click() {
    toolkit::RunHandler([this] { scene::ApplyWaterColor(Form1->Aquarium(), 1); });
}

void TForm3::SBtn9Click() {
    toolkit::RunHandler([this] { scene::ApplyWaterColor(Form1->Aquarium(), 2); });
}

void TForm3::SBtn10Click() {
    toolkit::RunHandler([this] {
        scene::ShowGroup(Form1->Aquarium(), scene::DisplayGroup::Chest, ui_->SBtn10->Down());
    });
}

void TForm3::SBtn11Click() {
    toolkit::RunHandler([this] {
        scene::ShowGroup(Form1->Aquarium(), scene::DisplayGroup::Bubbles, ui_->SBtn11->Down());
    });
}

void TForm3::SBtn12Click() {
    toolkit::RunHandler([this] {
        scene::ShowGroup(Form1->Aquarium(), scene::DisplayGroup::Pebbles, ui_->SBtn12->Down());
    });
}
