/*
 * Carries options between the scene and the dialog's controls. Two tables pair controls with scene
 * options, and both directions walk the same tables: activation reads the scene into the controls,
 * and the button handler writes the controls back. Both reach the scene through Form1, which must
 * be set before either runs.
 */
#include "Unit2.h"

#include "Unit1.h"
#include "scene/options.h"
#include "toolkit/controls/layout.h"
#include "toolkit/errors/error_net.h"
#include "ui_Unit2.h"

TForm2* Form2 = nullptr;

namespace {

// Which control stands for which option, in the order they are loaded and applied.
struct ChoiceGroupRow {
    // A pointer to member, so the table can be constexpr and name a control before any dialog
    // exists.
    toolkit::TRadioGroup* Ui_TForm2::*Group;
    std::optional<int> (*Read)(const scene::Aquarium&);
    void (*Apply)(scene::Aquarium&, int row);
};
constexpr ChoiceGroupRow kChoiceGroups[] = {
    {&Ui_TForm2::RadioGroup1, &scene::ReadFishKind, &scene::ApplyFishKind},
    {&Ui_TForm2::RadioGroup2, &scene::ReadWaterColor, &scene::ApplyWaterColor},
    {&Ui_TForm2::RadioGroup3, &scene::ReadSpeed, &scene::ApplySpeed},
};

struct DisplayBoxRow {
    toolkit::TCheckBox* Ui_TForm2::*Box;
    scene::DisplayGroup Group;
};
constexpr DisplayBoxRow kDisplayBoxes[] = {
    {&Ui_TForm2::CheckBox1, scene::DisplayGroup::Chest},
    {&Ui_TForm2::CheckBox2, scene::DisplayGroup::Bubbles},
    {&Ui_TForm2::CheckBox3, scene::DisplayGroup::Pebbles},
};

}  // namespace

TForm2::TForm2(QWidget* parent)
    : toolkit::OptionDialog(parent), ui_(std::make_unique<Ui::TForm2>()) {
    // Creates the controls the tables point at; until then those members hold no widgets.
    ui_->setupUi(this);
    toolkit::ApplyLayoutProperties(this);
}

TForm2::~TForm2() = default;

// A group whose option the scene matches no row of keeps its choice.
void TForm2::FormActivate() {
    const scene::Aquarium& aquarium = Form1->Aquarium();
    for (const ChoiceGroupRow& c : kChoiceGroups) {
        // The test is for a value being present, so row 0 is still selected.
        if (const auto row = c.Read(aquarium)) (ui_.get()->*c.Group)->SetItemIndex(*row);
    }
    for (const DisplayBoxRow& d : kDisplayBoxes) {
        (ui_.get()->*d.Box)->setChecked(scene::GroupShown(aquarium, d.Group));
    }
}

void TForm2::BitBtn1Click() {
    toolkit::RunHandler([this] {
        scene::Aquarium& aquarium = Form1->Aquarium();
        for (const ChoiceGroupRow& c : kChoiceGroups) {
            c.Apply(aquarium, (ui_.get()->*c.Group)->ItemIndex());
        }
        for (const DisplayBoxRow& d : kDisplayBoxes) {
            // Called for cleared boxes too, so that unticking one reaches the scene as well.
            scene::ShowGroup(aquarium, d.Group, (ui_.get()->*d.Box)->isChecked());
        }
    });
}
