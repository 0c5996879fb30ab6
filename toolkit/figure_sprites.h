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
    // The figure in `brush` with its black outline, one image pixel to a band's pixel;
    // the reference holds until the next call.
    const QImage& Sprite(const scene::Figure& figure, QColor brush);
    // The same for a figure given by its shape, box and pen, rasterized only when it is
    // not kept yet: a figure in device pixels is made on the first paint that needs it.
    const QImage& Sprite(scene::TShapeType shape, int width, int height, int outline, QColor brush);
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        scene::TShapeType Shape;
        int Width;
        int Height;
        int Outline;
        QRgb Brush;
        QImage Image;
    };
    const QImage* Find(scene::TShapeType shape, int width, int height, int outline,
                       QRgb brush) const;
    const QImage& Add(const scene::Figure& figure, QColor brush);

    // A scene has a handful of figures and the options change only their colours:
    // a short list searched in order is all it takes.
    std::vector<Entry> entries_;
};

}  // namespace toolkit
