#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm2;
}

// The options dialog "Param1".
class TForm2 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

private:
    std::unique_ptr<Ui::TForm2> ui_;
};

extern TForm2* Form2;
