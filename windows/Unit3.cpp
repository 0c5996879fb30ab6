/*
 * Two constant tables tie the dialog's buttons to the scene, and both directions run through them.
 * On activation, FormActivate reads the aquarium owned by Form1 and sets the buttons to match. On
 * a click, each slot hands its own button to Press, which finds that button's row and changes the
 * same aquarium. Form1 must therefore be set before the dialog is shown or clicked.
 */
#include "Unit3.h"

#include "Unit1.h"
#include "scene/options.h"
#include "toolkit/controls/layout.h"
#include "toolkit/errors/error_net.h"
#include "ui_Unit3.h"

TForm3* Form3 = nullptr;

namespace {

using SpeedButtonOf = toolkit::TSpeedButton* Ui_TForm3::*;

// Which button stands for which row of an option, in the order they are loaded.
struct ChoiceButtonRow {
    // A pointer to member, not to a widget, so the table can be constant and exist before any
    // dialog does.
    SpeedButtonOf Button;
    // An empty result equals no Row, so it presses no button.
    std::optional<int> (*Read)(const scene::Aquarium&);
    void (*Apply)(scene::Aquarium&, int row);
    int Row;
};
constexpr ChoiceButtonRow kChoiceButtons[] = {
    {&Ui_TForm3::SBtn1, &scene::ReadFishKind, &scene::ApplyFishKind, 0},
    {&Ui_TForm3::SBtn2, &scene::ReadFishKind, &scene::ApplyFishKind, 1},
    {&Ui_TForm3::SBtn3, &scene::ReadFishKind, &scene::ApplyFishKind, 2},
    {&Ui_TForm3::SBtn4, &scene::ReadSpeed, &scene::ApplySpeed, 0},
    {&Ui_TForm3::SBtn5, &scene::ReadSpeed, &scene::ApplySpeed, 1},
    {&Ui_TForm3::SBtn6, &scene::ReadSpeed, &scene::ApplySpeed, 2},
    {&Ui_TForm3::SBtn7, &scene::ReadWaterColor, &scene::ApplyWaterColor, 0},
    {&Ui_TForm3::SBtn8, &scene::ReadWaterColor, &scene::ApplyWaterColor, 1},
    {&Ui_TForm3::SBtn9, &scene::ReadWaterColor, &scene::ApplyWaterColor, 2},
};

// Which button shows which display group while it is down.
struct DisplayButtonRow {
    SpeedButtonOf Button;
    scene::DisplayGroup Group;
};
constexpr DisplayButtonRow kDisplayButtons[] = {
    {&Ui_TForm3::SBtn10, scene::DisplayGroup::Chest},
    {&Ui_TForm3::SBtn11, scene::DisplayGroup::Bubbles},
    {&Ui_TForm3::SBtn12, scene::DisplayGroup::Pebbles},
};

// A press applies the button's row whatever its state, or shows its group as its new
// Down says.
void Press(const Ui::TForm3& ui, SpeedButtonOf button) {
    toolkit::RunHandler([&] {
        scene::Aquarium& aquarium = Form1->Aquarium();
        // Each button sits in just one row of the two tables, so one press makes one change; a
        // button in neither would do nothing.
        for (const ChoiceButtonRow& c : kChoiceButtons) {
            if (c.Button == button) c.Apply(aquarium, c.Row);
        }
        for (const DisplayButtonRow& d : kDisplayButtons) {
            if (d.Button == button) scene::ShowGroup(aquarium, d.Group, (ui.*button)->Down());
        }
    });
}

}  // namespace

TForm3::TForm3(QWidget* parent)
    : toolkit::OptionDialog(parent), ui_(std::make_unique<Ui::TForm3>()) {
    // Creates the buttons that the tables reach through ui_, so it must come before any use of
    // them.
    ui_->setupUi(this);
    toolkit::ApplyLayoutProperties(this);
}

// Defined here because deleting ui_ needs the complete Ui::TForm3, which the header only declares.
TForm3::~TForm3() = default;

// Setting Down applies nothing; an option the scene matches no row of keeps its button.
void TForm3::FormActivate() {
    const scene::Aquarium& aquarium = Form1->Aquarium();
    for (const ChoiceButtonRow& c : kChoiceButtons) {
        // If ReadSpeed gives 1, only SBtn5 of the three speed buttons is set down here.
        if (c.Read(aquarium) == c.Row) (ui_.get()->*c.Button)->SetDown(true);
    }
    // Display groups are independent of each other, so each button is set both ways, which also
    // raises one left down from an earlier showing.
    for (const DisplayButtonRow& d : kDisplayButtons) {
        (ui_.get()->*d.Button)->SetDown(scene::GroupShown(aquarium, d.Group));
    }
}

void TForm3::SBtn1Click() {
    Press(*ui_, &Ui_TForm3::SBtn1);
}

void TForm3::SBtn2Click() {
    Press(*ui_, &Ui_TForm3::SBtn2);
}

void TForm3::SBtn3Click() {
    Press(*ui_, &Ui_TForm3::SBtn3);
}

void TForm3::SBtn4Click() {
    Press(*ui_, &Ui_TForm3::SBtn4);
}

// Matches the ReadSpeed row numbered 1, so the press calls ApplySpeed with 1.
void TForm3::SBtn5Click() {
    Press(*ui_, &Ui_TForm3::SBtn5);
}

void TForm3::SBtn6Click() {
    Press(*ui_, &Ui_TForm3::SBtn6);
}

void TForm3::SBtn7Click() {
    Press(*ui_, &Ui_TForm3::SBtn7);
}

void TForm3::SBtn8Click() {
    Press(*ui_, &Ui_TForm3::SBtn8);
}

void TForm3::SBtn9Click() {
    Press(*ui_, &Ui_TForm3::SBtn9);
}

// From here on the slots match display rows, where the button's state decides between showing and
// hiding.
void TForm3::SBtn10Click() {
    Press(*ui_, &Ui_TForm3::SBtn10);
}

void TForm3::SBtn11Click() {
    Press(*ui_, &Ui_TForm3::SBtn11);
}

void TForm3::SBtn12Click() {
    Press(*ui_, &Ui_TForm3::SBtn12);
}
