#include "figure_sprites.h"

#include <QPainter>
#include <QRect>

namespace toolkit {
namespace {

// Enough for every figure of the scene in every colour the options give it; past
// that the colours are changing all the time and the list starts again.
constexpr std::size_t kMostSprites = 64;

QImage Draw(const scene::Figure& figure, QColor brush, qreal devicePixelRatio) {
    QImage image(QSize(figure.Width, figure.Height) * devicePixelRatio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const scene::FigureBand& band : figure.Bands) {
        const scene::Rect& b = band.Box;
        painter.fillRect(QRect(b.Left, b.Top, b.Width, b.Height), band.Outline ? Qt::black : brush);
    }
    return image;
}

}  // namespace

const QImage& FigureSprites::Sprite(const scene::Figure& figure, QColor brush,
                                    qreal devicePixelRatio) {
    const QRgb rgb = brush.rgba();
    for (const Entry& e : entries_) {
        if (e.Shape == figure.Shape && e.Width == figure.Width && e.Height == figure.Height &&
            e.Brush == rgb && e.DevicePixelRatio == devicePixelRatio)
            return e.Image;
    }
    if (entries_.size() >= kMostSprites) entries_.clear();
    entries_.push_back({figure.Shape, figure.Width, figure.Height, rgb, devicePixelRatio,
                        Draw(figure, brush, devicePixelRatio)});
    return entries_.back().Image;
}

}  // namespace toolkit
