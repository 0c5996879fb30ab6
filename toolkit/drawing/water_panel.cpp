#include "toolkit/drawing/water_panel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QVarLengthArray>

#include "toolkit/drawing/qt_canvas.h"

namespace toolkit {

WaterPanel::WaterPanel(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted each time, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

WaterPanel::~WaterPanel() {
    ClearScene();
}

void WaterPanel::ClearScene() {
    if (panel_ != nullptr) panel_->SetRedrawSink(nullptr);
    panel_ = nullptr;
}

void WaterPanel::SetScene(scene::TPanel& panel) {
    ClearScene();
    panel_ = &panel;
    const scene::Rect& box = panel.BoundsRect();
    setGeometry(box.Left, box.Top, box.Width, box.Height);
    panel.SetRedrawSink(this);
    update();
}

void WaterPanel::Invalidate(const scene::Rect& area) {
    update(area.Left, area.Top, area.Width, area.Height);
}

// The bands are already in the form Qt keeps a region in, so the region is made
// from them as they are, without the region arithmetic of adding them one by one.
void WaterPanel::InvalidateBands(std::span<const scene::Rect> bands) {
    QVarLengthArray<QRect, 16> rects;
    for (const scene::Rect& r : bands) rects.append(QRect(r.Left, r.Top, r.Width, r.Height));
    QRegion region;
    region.setRects(rects.constData(), static_cast<int>(rects.size()));
    update(region);
}

void WaterPanel::PanelDestroyed() {
    panel_ = nullptr;
    update();
}

void WaterPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (panel_ == nullptr) {
        painter.fillRect(event->rect(), palette().color(QPalette::Window));
        return;
    }
    QtCanvas canvas(painter, palette(), &sprites_);
    // A tick's region is a handful of rectangles. Each is painted on its own under a
    // clip of just that rectangle, where Qt fills and copies on its fast paths; under
    // the region's own clip every row of every figure is cut span by span.
    for (const QRect& r : event->region()) {
        canvas.ClipPainter({r.x(), r.y(), r.width(), r.height()});
        panel_->Paint(canvas, {r.x(), r.y(), r.width(), r.height()});
    }
}

}  // namespace toolkit
