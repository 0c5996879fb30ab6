#pragma once

#include <QColor>
#include <QImage>
#include <vector>

#include "scene/figure.h"

namespace toolkit {

// Figures drawn into images with a clear background and then copied. Copying a
// figure blends a few rows of pixels; drawing it again costs a call for every band,
// and the fish's four figures alone have two hundred. A figure gets its image the
// second time it is drawn: most of a scene's figures are drawn once, when the
// window is first shown, and an image of each would be memory kept for nothing.
// Keep one for as long as the widget that paints with it lives.
class FigureSprites {
public:
    // The figure in `brush` with its black outline, one image pixel to a band's pixel,
    // on a clear background or on `beneath`; or null the first time it is asked
    // for: then draw it band by band. The image holds until the next call.
    const QImage* Sprite(const scene::Figure& figure, QColor brush,
                         QColor beneath = Qt::transparent);
    // The same for a figure given by its shape, box and pen, rasterized only when its
    // image is made: a figure in device pixels is made on the paint that needs it.
    const QImage* Sprite(scene::TShapeType shape, int width, int height, int outline, QColor brush,
                         QColor beneath = Qt::transparent);
    // How many figures have an image.
    std::size_t Count() const;

private:
    struct Key {
        scene::TShapeType Shape;
        int Width;
        int Height;
        int Outline;
        QRgb Brush;
        QRgb Beneath;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Entry {
        Key Of;
        QImage Image;  // null while the figure has been drawn only once
    };
    Entry* Find(const Key& key);
    void Add(const Key& key);

    // A scene has a handful of figures and the options change only their colours:
    // a short list searched in order is all it takes.
    std::vector<Entry> entries_;
};

}  // namespace toolkit
