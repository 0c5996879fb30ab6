#include "toolkit/drawing/figure_sprites.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

namespace toolkit {
namespace {

// Enough for every figure of the scene in every colour the options give it; past
// that the colours are changing all the time and the list starts again.
constexpr std::size_t kMostSprites = 64;

// On a colour of its own the image is opaque, and Qt copies it row by row instead
// of blending it.
QImage Draw(const scene::Figure& figure, QColor brush, QColor beneath) {
    const bool opaque = beneath.alpha() == 255;
    QImage image(figure.Width, figure.Height,
                 opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(beneath);
    QPainter painter(&image);
    for (const scene::FigureBand& band : figure.Bands) {
        const scene::Rect& b = band.Box;
        painter.fillRect(QRect(b.Left, b.Top, b.Width, b.Height), band.Outline ? Qt::black : brush);
    }
    return image;
}

}  // namespace

FigureSprites::Entry* FigureSprites::Find(const Key& key) {
    for (Entry& e : entries_) {
        if (e.Of == key) return &e;
    }
    return nullptr;
}

void FigureSprites::Add(const Key& key) {
    if (entries_.size() >= kMostSprites) entries_.clear();
    entries_.push_back({key, QImage()});
}

std::size_t FigureSprites::Count() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& e) { return !e.Image.isNull(); }));
}

const QImage* FigureSprites::Sprite(const scene::Figure& figure, QColor brush, QColor beneath) {
    const Key key{figure.Shape,   figure.Width, figure.Height,
                  figure.Outline, brush.rgba(), beneath.rgba()};
    Entry* kept = Find(key);
    if (kept == nullptr) {
        Add(key);
        return nullptr;
    }
    if (kept->Image.isNull()) kept->Image = Draw(figure, brush, beneath);
    return &kept->Image;
}

const QImage* FigureSprites::Sprite(scene::TShapeType shape, int width, int height, int outline,
                                    QColor brush, QColor beneath) {
    const Key key{shape, width, height, outline, brush.rgba(), beneath.rgba()};
    Entry* kept = Find(key);
    if (kept == nullptr) {
        Add(key);
        return nullptr;
    }
    if (kept->Image.isNull()) {
        kept->Image = Draw(
            {shape, width, height, scene::RasterizeFigure(shape, width, height, outline), outline},
            brush, beneath);
    }
    return &kept->Image;
}

}  // namespace toolkit
