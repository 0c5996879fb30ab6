#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm3;
}

// The options dialog "Param2".
class TForm3 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

private:
    std::unique_ptr<Ui::TForm3> ui_;
};

extern TForm3* Form3;
