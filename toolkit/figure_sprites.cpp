/*
 * Keeps figures as ready-made images, keyed by shape, width, height, outline and brush colour. The
 * first request for a key only records it and returns null, which leaves the drawing to the
 * caller; the second makes the image, and later ones return it as it is. A figure asked for once
 * thus costs a list entry but no image. Returned pointers lead into the list itself, so they hold
 * only until a request adds an entry.
 */
#include "figure_sprites.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

namespace toolkit {
namespace {

// Enough for every figure of the scene in every colour the options give it; past
// that the colours are changing all the time and the list starts again.
constexpr std::size_t kMostSprites = 64;

QImage Draw(const scene::Figure& figure, QColor brush) {
    QImage image(figure.Width, figure.Height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the bands need not cover all of them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const scene::FigureBand& band : figure.Bands) {
        const scene::Rect& b = band.Box;
        painter.fillRect(QRect(b.Left, b.Top, b.Width, b.Height), band.Outline ? Qt::black : brush);
    }
    return image;
}

}  // namespace

FigureSprites::Entry* FigureSprites::Find(scene::TShapeType shape, int width, int height,
                                          int outline, QRgb brush) {
    for (Entry& e : entries_) {
        if (e.Shape == shape && e.Width == width && e.Height == height && e.Outline == outline &&
            e.Brush == brush)
            return &e;
    }
    return nullptr;
}

void FigureSprites::Add(scene::TShapeType shape, int width, int height, int outline, QRgb brush) {
    // At 64 entries the whole list goes, images included, so a figure seen before needs two
    // requests again to get its image.
    if (entries_.size() >= kMostSprites) entries_.clear();
    entries_.push_back({shape, width, height, outline, brush, QImage()});
}

std::size_t FigureSprites::Count() const {
    // Entries still waiting for their second request have a null image and are not counted.
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& e) { return !e.Image.isNull(); }));
}

const QImage* FigureSprites::Sprite(const scene::Figure& figure, QColor brush) {
    Entry* kept = Find(figure.Shape, figure.Width, figure.Height, figure.Outline, brush.rgba());
    if (kept == nullptr) {
        Add(figure.Shape, figure.Width, figure.Height, figure.Outline, brush.rgba());
        return nullptr;
    }
    if (kept->Image.isNull()) kept->Image = Draw(figure, brush);
    return &kept->Image;
}

const QImage* FigureSprites::Sprite(scene::TShapeType shape, int width, int height, int outline,
                                    QColor brush) {
    Entry* kept = Find(shape, width, height, outline, brush.rgba());
    if (kept == nullptr) {
        Add(shape, width, height, outline, brush.rgba());
        return nullptr;
    }
    if (kept->Image.isNull()) {
        // Rasterizing waits until here, so neither a first request nor a kept image pays for it.
        kept->Image = Draw(
            {shape, width, height, scene::RasterizeFigure(shape, width, height, outline), outline},
            brush);
    }
    return &kept->Image;
}

}  // namespace toolkit
