#pragma once

// The aquarium's main window as a plain Qt program would simply draw it, for the
// references that start up as the program does: the water panel, its sixteen
// figures and the chest's label painted with QPainter on every paint, and beside
// them four QPushButtons with the main window's captions, geometry and font.
// Nothing is kept between paints. It takes its numbers from the scene's layout
// table, so it draws the same elements; the table is data and costs nothing to link.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <array>

#include "scene/aquarium.h"

namespace still_aquarium {

inline QColor ToQColor(scene::TColor c) {
    return {scene::RedOf(c), scene::GreenOf(c), scene::BlueOf(c)};
}

inline QRect ToQRect(const scene::Rect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

// An outlined figure covers one pixel more each way than the rectangle it is given.
inline void DrawShape(QPainter& painter, const scene::ShapeRow& shape) {
    const QRect box = ToQRect(shape.Box);
    painter.setBrush(ToQColor(shape.Color));
    switch (shape.Type) {
        case scene::stRectangle:
        case scene::stSquare:
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            break;
        case scene::stRoundRect:
        case scene::stRoundSquare: {
            const qreal radius = std::min(box.width(), box.height()) / 4 / 2.0;
            painter.drawRoundedRect(box.adjusted(0, 0, -1, -1), radius, radius);
            break;
        }
        case scene::stEllipse:
            painter.drawEllipse(box.adjusted(0, 0, -1, -1));
            break;
        case scene::stCircle: {
            const int side = std::min(box.width(), box.height());
            const QRect square((box.width() - side) / 2 + box.x(),
                               (box.height() - side) / 2 + box.y(), side - 1, side - 1);
            painter.drawEllipse(square);
            break;
        }
    }
}

// The window's font: the installed stand-in for the layouts' font, 11 px high.
inline QFont MainFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

class StillAquarium final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect water = ToQRect(scene::kPanelLayout);
        painter.fillRect(water.adjusted(0, 0, -1, -1), palette().light());
        painter.fillRect(water.adjusted(1, 1, 0, 0), palette().dark());
        painter.fillRect(water.adjusted(1, 1, -1, -1), ToQColor(scene::clNavy));
        painter.setPen(Qt::black);
        for (const scene::ShapeRow& shape : scene::kShapeLayout) DrawShape(painter, shape);

        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(16);
        painter.setFont(font);
        const QString caption = QString::fromUtf8(scene::kLabelCaption);
        const QFontMetrics metrics = painter.fontMetrics();
        const QRect label(scene::kLabelLayout.Left, scene::kLabelLayout.Top,
                          metrics.horizontalAdvance(caption), metrics.height());
        painter.fillRect(label, ToQColor(scene::clMaroon));
        painter.setPen(palette().windowText().color());
        painter.drawText(label, Qt::AlignLeft | Qt::AlignTop, caption);
    }
};

// Makes `window` the main window's picture under `title`: its place, size and
// font, the water and the four buttons.
inline void MakeMainWindow(QWidget& window, StillAquarium& water, const QString& title) {
    window.setWindowTitle(title);
    window.setGeometry(191, 112, 656, 446);
    window.setFont(MainFont());
    water.setParent(&window);
    water.setGeometry(ToQRect(scene::kPanelLayout));
    constexpr std::array kCaptions{"Start", "Stop", "SetParam1", "SetParam2"};
    for (int i = 0; i < static_cast<int>(kCaptions.size()); ++i) {
        auto* button = new QPushButton(QString::fromLatin1(kCaptions[i]), &window);
        button->setGeometry(576, 16 + 48 * i, 75, 25);
    }
}

}  // namespace still_aquarium
