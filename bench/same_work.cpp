// The yardstick for start-up and memory that does the same work: the main
// window's picture as the same-picture reference draws it (still_aquarium.h),
// and before it is shown the two option dialogs, made and left hidden as the
// aquarium makes them, from Qt's stock controls. "Param1" holds three QGroupBoxes
// of three QRadioButtons, three QCheckBoxes and an OK button; "Param2" four
// QLabels, twelve checkable QPushButtons (three exclusive groups of three and
// three on their own) and an OK button. Both OK buttons carry an 18 x 18 check
// mark drawn in code when the button is made. Nothing is kept beyond what Qt
// keeps itself. Frames go to the X server the way the aquarium sends them.

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>

#include "bench/still_aquarium.h"

namespace {

// A green check mark on a clear ground.
QIcon CheckMark() {
    QPixmap mark(18, 18);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setPen(QPen(QColor(0, 128, 0), 3));
    painter.drawPolyline(std::array{QPoint(3, 9), QPoint(7, 13), QPoint(15, 4)}.data(), 3);
    painter.end();
    return QIcon(mark);
}

void AddOk(QDialog& dialog, const QRect& box) {
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(box);
    ok->setIcon(CheckMark());
    ok->setIconSize(QSize(18, 18));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
}

struct Group {
    const char* Caption;
    QRect Box;
    std::array<const char*, 3> Items;
};

void MakeParam1(QDialog& dialog) {
    dialog.setWindowTitle(QStringLiteral("Param1"));
    dialog.setGeometry(663, 180, 315, 233);
    dialog.setFont(still_aquarium::MainFont());
    const std::array groups{
        Group{"Вид Рыбки", {0, 0, 121, 105}, {"Золотая рыбка", "Карась", "Синняя рыбка"}},
        Group{"Цвет воды", {136, 0, 105, 105}, {"Темно-синий", "Голубой", "Синий"}},
        Group{"Скорость рыбки", {8, 120, 113, 105}, {"Быстрая", "Средняя", "Медленная"}},
    };
    for (const Group& g : groups) {
        auto* box = new QGroupBox(QString::fromUtf8(g.Caption), &dialog);
        box->setGeometry(g.Box);
        for (int i = 0; i < 3; ++i) {
            auto* row = new QRadioButton(QString::fromUtf8(g.Items[i]), box);
            row->setGeometry(8, 16 + 28 * i, g.Box.width() - 16, 17);
            row->setChecked(i == 0);
        }
    }
    const std::array checks{std::pair{"Сундук", QRect(144, 128, 57, 17)},
                            std::pair{"Пузырьки", QRect(144, 160, 73, 17)},
                            std::pair{"Камешки", QRect(144, 192, 73, 17)}};
    for (const auto& [caption, box] : checks) {
        auto* check = new QCheckBox(QString::fromUtf8(caption), &dialog);
        check->setGeometry(box);
        check->setChecked(true);
    }
    AddOk(dialog, {240, 208, 75, 25});
}

struct Column {
    const char* Caption;
    QRect Label;
    int ButtonsLeft;
    std::array<const char*, 3> Buttons;
    bool Exclusive;  // else each button is on or off alone
};

void MakeParam2(QDialog& dialog) {
    dialog.setWindowTitle(QStringLiteral("Param2"));
    dialog.setGeometry(669, 129, 307, 225);
    dialog.setFont(still_aquarium::MainFont());
    const std::array columns{
        Column{"Вид рыбки: ", {8, 0, 74, 16}, 0, {"Золотая рыбка", "Карась", "Синяя рыбка"}, true},
        Column{"Скорость рыбки: ", {0, 104, 110, 16}, 0, {"Быстрая", "Средняя", "Медленная"}, true},
        Column{"Цвет воды", {136, 0, 68, 16}, 136, {"Темно-синий", "Голубой", "Синий"}, true},
        Column{"Отображать:", {136, 104, 83, 16}, 136, {"Сундук", "Пузырьки", "Камешки"}, false},
    };
    for (const Column& c : columns) {
        auto* label = new QLabel(QString::fromUtf8(c.Caption), &dialog);
        label->setGeometry(c.Label);
        auto* group = c.Exclusive ? new QButtonGroup(&dialog) : nullptr;
        for (int i = 0; i < 3; ++i) {
            auto* button = new QPushButton(QString::fromUtf8(c.Buttons[i]), &dialog);
            button->setGeometry(c.ButtonsLeft, c.Label.y() + 24 + 24 * i, 89, 22);
            button->setCheckable(true);
            button->setChecked(i == 0 || !c.Exclusive);
            if (group != nullptr) group->addButton(button);
        }
    }
    AddOk(dialog, {232, 200, 75, 25});
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    QApplication application(argc, argv);
    QWidget window;
    still_aquarium::StillAquarium water;
    still_aquarium::MakeMainWindow(window, water, QStringLiteral("Same work"));
    QDialog param1(&window);
    MakeParam1(param1);
    QDialog param2(&window);
    MakeParam2(param2);
    window.show();
    return application.exec();
}
