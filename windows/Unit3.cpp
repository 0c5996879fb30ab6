#include "Unit3.h"

#include "toolkit/layout.h"
#include "ui_Unit3.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TForm3>()) {
    ui_->setupUi(this);
    toolkit::ApplyLayoutProperties(this);
}

TForm3::~TForm3() = default;
