#include "figure_sprites.h"

#include <QPainter>
#include <QRect>

namespace toolkit {
namespace {

// Enough for every figure of the scene in every colour the options give it; past
// that the colours are changing all the time and the list starts again.
constexpr std::size_t kMostSprites = 64;

QImage Draw(const scene::Figure& figure, QColor brush) {
    QImage image(figure.Width, figure.Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const scene::FigureBand& band : figure.Bands) {
        const scene::Rect& b = band.Box;
        painter.fillRect(QRect(b.Left, b.Top, b.Width, b.Height), band.Outline ? Qt::black : brush);
    }
    return image;
}

}  // namespace

const QImage* FigureSprites::Find(scene::TShapeType shape, int width, int height, int outline,
                                  QRgb brush) const {
    for (const Entry& e : entries_) {
        if (e.Shape == shape && e.Width == width && e.Height == height && e.Outline == outline &&
            e.Brush == brush)
            return &e.Image;
    }
    return nullptr;
}

const QImage& FigureSprites::Add(const scene::Figure& figure, QColor brush) {
    if (entries_.size() >= kMostSprites) entries_.clear();
    entries_.push_back({figure.Shape, figure.Width, figure.Height, figure.Outline, brush.rgba(),
                        Draw(figure, brush)});
    return entries_.back().Image;
}

const QImage& FigureSprites::Sprite(const scene::Figure& figure, QColor brush) {
    const QImage* kept =
        Find(figure.Shape, figure.Width, figure.Height, figure.Outline, brush.rgba());
    return kept != nullptr ? *kept : Add(figure, brush);
}

const QImage& FigureSprites::Sprite(scene::TShapeType shape, int width, int height, int outline,
                                    QColor brush) {
    const QImage* kept = Find(shape, width, height, outline, brush.rgba());
    if (kept != nullptr) return *kept;
    return Add(
        {shape, width, height, scene::RasterizeFigure(shape, width, height, outline), outline},
        brush);
}

}  // namespace toolkit
