#include "toolkit/controls/layout.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <cstdlib>

#include "toolkit/desktop/fonts.h"
#include "toolkit/desktop/screen_placement.h"

namespace toolkit {
namespace {

// The family too is set as Qt finds it fastest, by the name of its installed stand-in.
void ApplyFont(QWidget* widget) {
    // Only a form's own property gives it, so it is looked for among those alone:
    // property() first compares the name with every property the widget's classes
    // declare, on each of the window's widgets.
    if (!widget->dynamicPropertyNames().contains("fontHeight")) return;
    const QVariant height = widget->property("fontHeight");
    QFont font = WithInstalledFamily(widget->font());
    font.setPixelSize(FittedPixelSize(std::abs(height.toInt())));
    widget->setFont(font);
}

}  // namespace

void ApplyLayoutFonts(QWidget* window) {
    // Parents first, so that a child's own height wins over the one it inherits.
    ApplyFont(window);
    for (QWidget* child : window->findChildren<QWidget*>()) ApplyFont(child);
}

void ApplyLayoutProperties(QWidget* window) {
    ApplyLayoutFonts(window);

    const QVariant left = window->property("designLeft");
    const QVariant top = window->property("designTop");
    if (left.isValid() && top.isValid()) {
        window->move(left.toInt(), top.toInt());
        KeepOnScreen(window);
    }

    if (const QVariant role = window->property("windowRole"); role.isValid())
        window->setWindowRole(role.toString());

    if (window->property("fitted").toBool()) window->setFixedSize(window->size());
}

}  // namespace toolkit
