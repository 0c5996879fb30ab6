// The yardstick for a tick: a plain Qt program that moves one filled ellipse, as
// large as the fish's body, 10 px to the left on every tick of a precise timer and
// repaints only the union of its old and new boxes. Frames go to the X server the
// way the aquarium sends them.
//
// The ellipse crosses the water as the fish's body does: the union is cut to the
// water, and the ellipse re-enters just beyond the water's right edge once the
// fish's tail would have left it on the left. A crossing is then 71 ticks in both
// programs, and the tick of the wrap repaints nothing in either.
//
// usage: one_ellipse INTERVAL_MS [TICKS]   (with TICKS it quits after that many)

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <optional>

#include "bench/tick_meter.h"
#include "scene/aquarium.h"
#include "scene/swim.h"

namespace {

constexpr const scene::Rect& LayoutBox(scene::TShape scene::Aquarium::*member) {
    for (const scene::ShapeRow& row : scene::kShapeLayout) {
        if (row.Member == member) return row.Box;
    }
    return scene::kPanelLayout;
}

constexpr QRect ToQRect(const scene::Rect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

class SwimmingEllipse final : public QWidget {
public:
    SwimmingEllipse(std::chrono::milliseconds interval, int measuredTicks) : meter_(measuredTicks) {
        setWindowTitle(QStringLiteral("One ellipse"));
        resize(656, 446);
        // Every pixel of a paint event is painted, so Qt need not clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        startTimer(interval, Qt::PreciseTimer);
    }

protected:
    void timerEvent(QTimerEvent*) override {
        meter_.Tick();
        const QRect old = box_;
        const bool tailStillInside = box_.left() + scene::kTailOffsetX > -kTailWidth;
        box_.moveLeft(tailStillInside ? box_.left() - scene::kSwimStep : kWater.width());
        // An empty part adds nothing to a QRect union, so the wrap's two boxes, both
        // outside the water, repaint nothing rather than the strip between them.
        const QRect repaint = (old & kWater) | (box_ & kWater);
        if (!repaint.isEmpty()) update(repaint);
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::darkBlue);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::yellow);
        painter.drawEllipse(box_.adjusted(0, 0, -1, -1));
    }

private:
    static constexpr QRect kWater = ToQRect(scene::kPanelLayout);
    static constexpr int kTailWidth = LayoutBox(&scene::Aquarium::Shape3).Width;
    QRect box_ = ToQRect(LayoutBox(&scene::Aquarium::Shape1));
    TickMeter meter_;
};

}  // namespace

int main(int argc, char* argv[]) {
    const std::optional<SwimArguments> arguments = ReadSwimArguments(argc, argv);
    if (!arguments) return 2;
    qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    QApplication application(argc, argv);
    SwimmingEllipse window(std::chrono::milliseconds(arguments->intervalMs), arguments->ticks);
    window.show();
    return application.exec();
}
