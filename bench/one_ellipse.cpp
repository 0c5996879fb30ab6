// The yardstick for a tick: a plain Qt program that moves one filled ellipse, as
// large as the fish's body, 10 px to the left on every tick of a precise timer and
// repaints only the union of its old and new boxes. Frames go to the X server the
// way the aquarium sends them.
//
// usage: one_ellipse INTERVAL_MS [TICKS]   (with TICKS it quits after that many)

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <optional>

#include "bench/tick_meter.h"

namespace {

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
        box_.translate(-10, 0);
        if (box_.right() < 0) box_.moveLeft(kWaterWidth);
        update(old | box_);
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::darkBlue);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::yellow);
        painter.drawEllipse(box_.adjusted(0, 0, -1, -1));
    }

private:
    static constexpr int kWaterWidth = 569;
    QRect box_{232, 184, 89, 41};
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
