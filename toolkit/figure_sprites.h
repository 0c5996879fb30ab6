#pragma once

#include <QColor>
#include <QImage>
#include <vector>

#include "scene/figure.h"

namespace toolkit {

// Figures drawn once into images with a clear background and then copied. Copying a
// figure blends a few rows of pixels; drawing it again costs a call for every band,
// and the fish's four figures alone have two hundred. Keep one for as long as the
// widget that paints with it lives.
class FigureSprites {
public:
    // The figure in `brush` with its black outline, at the given device pixel ratio;
    // the reference holds until the next call.
    const QImage& Sprite(const scene::Figure& figure, QColor brush, qreal devicePixelRatio);
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        scene::TShapeType Shape;
        int Width;
        int Height;
        QRgb Brush;
        qreal DevicePixelRatio;
        QImage Image;
    };
    // A scene has a handful of figures and the options change only their colours:
    // a short list searched in order is all it takes.
    std::vector<Entry> entries_;
};

}  // namespace toolkit
