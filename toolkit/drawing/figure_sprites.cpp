#include "toolkit/drawing/figure_sprites.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <utility>

namespace toolkit {
namespace {

// Enough for every figure of the scene in every colour the options give it; past
// that the colours are changing all the time and the list starts again.
constexpr std::size_t kMostFigures = 64;
constexpr std::size_t kMostPictures = 8;

// A figure of fewer bands is filled faster than it is copied.
constexpr std::size_t kFewestBandsForImage = 8;

// On a colour of its own an image is opaque, and Qt copies it row by row instead
// of blending it.
QImage Ground(int width, int height, QRgb colour) {
    QImage image(
        width, height,
        qAlpha(colour) == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A figure's bands, its box's top left corner at `left`, `top`.
void FillBands(QPainter& painter, const std::vector<scene::FigureBand>& bands, const QColor& brush,
               int left, int top) {
    const QColor outline(Qt::black);
    for (const scene::FigureBand& band : bands) {
        const scene::Rect& b = band.Box;
        painter.fillRect(QRect(left + b.Left, top + b.Top, b.Width, b.Height),
                         band.Outline ? outline : brush);
    }
}

QImage Draw(const FigureSprites::Key& key, const std::vector<scene::FigureBand>& bands) {
    QImage image = Ground(key.Width, key.Height, key.Beneath);
    QPainter painter(&image);
    FillBands(painter, bands, QColor::fromRgba(key.Brush), 0, 0);
    return image;
}

// The figures are drawn in their order, each over the ones before.
QImage Draw(const FigureSprites::PictureKey& key) {
    QImage image = Ground(key.Width, key.Height, key.Ground);
    QPainter painter(&image);
    for (std::size_t i = 0; i < key.Count; ++i) {
        const FigureSprites::PictureFigure& f = key.Figures[i];
        FillBands(painter, scene::RasterizeFigure(f.Shape, f.Width, f.Height, key.Outline),
                  QColor(f.Brush), f.Left, f.Top);
    }
    return image;
}

}  // namespace

FigureSprites::Drawing FigureSprites::Figure(const Key& key) {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.Of == key; });
    if (found == entries_.end()) {
        if (entries_.size() >= kMostFigures) entries_.clear();
        entries_.push_back(
            {key, scene::RasterizeFigure(key.Shape, key.Width, key.Height, key.Outline), QImage()});
        return {nullptr, &entries_.back().Bands};
    }
    Entry* e = &*found;
    if (found != entries_.begin()) {
        std::swap(*found, *(found - 1));
        e = &*(found - 1);
    }
    if (e->Image.isNull() && e->Bands.size() >= kFewestBandsForImage) {
        e->Image = Draw(key, e->Bands);
        e->Bands = {};
    }
    if (e->Image.isNull()) return {nullptr, &e->Bands};
    return {&e->Image, nullptr};
}

const QImage* FigureSprites::Picture(const PictureKey& key) {
    // Every rectangle of a tick asks for the same picture.
    auto found = pictures_.begin() + static_cast<long>(std::min(lastPicture_, pictures_.size()));
    if (found == pictures_.end() || !(found->Of == key)) {
        found = std::find_if(pictures_.begin(), pictures_.end(),
                             [&](const PictureEntry& e) { return e.Of == key; });
    }
    lastPicture_ = static_cast<std::size_t>(found - pictures_.begin());
    if (found == pictures_.end()) {
        if (pictures_.size() >= kMostPictures) pictures_.clear();
        pictures_.push_back({key, QImage()});
        lastPicture_ = pictures_.size() - 1;
        return nullptr;
    }
    if (found->Image.isNull()) found->Image = Draw(key);
    return &found->Image;
}

std::size_t FigureSprites::Count() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& e) { return !e.Image.isNull(); }));
}

}  // namespace toolkit
