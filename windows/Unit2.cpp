#include "Unit2.h"

#include "toolkit/layout.h"
#include "ui_Unit2.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TForm2>()) {
    ui_->setupUi(this);
    toolkit::ApplyLayoutProperties(this);
}

TForm2::~TForm2() = default;
