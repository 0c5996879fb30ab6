#include "Unit2.h"

#include "Unit1.h"
#include "scene/options.h"
#include "toolkit/application/error_net.h"
#include "toolkit/controls/layout.h"
#include "ui_Unit2.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent)
    : toolkit::OptionDialog(parent), ui_(std::make_unique<Ui::TForm2>()) {
    ui_->setupUi(this);
    toolkit::ApplyLayoutProperties(this);
}

TForm2::~TForm2() = default;

void TForm2::FormActivate() {
    const scene::Aquarium& aquarium = Form1->Aquarium();
    if (const auto row = scene::ReadFishKind(aquarium)) ui_->RadioGroup1->SetItemIndex(*row);
    if (const auto row = scene::ReadWaterColor(aquarium)) ui_->RadioGroup2->SetItemIndex(*row);
    if (const auto row = scene::ReadSpeed(aquarium)) ui_->RadioGroup3->SetItemIndex(*row);
    ui_->CheckBox1->setChecked(scene::GroupShown(aquarium, scene::DisplayGroup::Chest));
    ui_->CheckBox2->setChecked(scene::GroupShown(aquarium, scene::DisplayGroup::Bubbles));
    ui_->CheckBox3->setChecked(scene::GroupShown(aquarium, scene::DisplayGroup::Pebbles));
}

void TForm2::BitBtn1Click() {
    toolkit::RunHandler([this] {
        scene::Aquarium& aquarium = Form1->Aquarium();
        scene::ApplyFishKind(aquarium, ui_->RadioGroup1->ItemIndex());
        scene::ApplyWaterColor(aquarium, ui_->RadioGroup2->ItemIndex());
        scene::ApplySpeed(aquarium, ui_->RadioGroup3->ItemIndex());
        scene::ShowGroup(aquarium, scene::DisplayGroup::Chest, ui_->CheckBox1->isChecked());
        scene::ShowGroup(aquarium, scene::DisplayGroup::Bubbles, ui_->CheckBox2->isChecked());
        scene::ShowGroup(aquarium, scene::DisplayGroup::Pebbles, ui_->CheckBox3->isChecked());
    });
}
