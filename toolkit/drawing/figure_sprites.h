#pragma once

#include <QImage>
#include <QRgb>
#include <array>
#include <vector>

#include "scene/figure.h"

namespace toolkit {

// The figures a canvas draws, in the device pixels it draws them in, each made
// once and kept. A figure is rasterized into bands the first time it is drawn,
// and drawn band by band. The second time, one of many bands gets an image of
// itself, on a clear background or on the one colour beneath, which is copied
// from then on: copying blends or copies a few rows of pixels where drawing again
// costs a call for every band, and the fish's four figures alone have two
// hundred. Most of a scene's figures are drawn once, when the window is first
// shown, and an image of each would be memory kept for nothing; a figure of a few
// bands, a rectangle say, is filled faster than it is copied and never gets one.
// Keep one for as long as the widget that paints with it lives.
class FigureSprites {
public:
    // A figure as a canvas draws it: the shape in a box of Width by Height device
    // pixels with an outline of Outline device pixels, in Brush, on Beneath
    // (transparent: on whatever lies beneath).
    struct Key {
        scene::TShapeType Shape;
        int Width;
        int Height;
        int Outline;
        QRgb Brush;
        QRgb Beneath;
        friend bool operator==(const Key&, const Key&) = default;
    };
    // The figure's image, or where there is none yet its bands. Both hold until the
    // next call.
    struct Drawing {
        const QImage* Image = nullptr;
        const std::vector<scene::FigureBand>* Bands = nullptr;
    };

    Drawing Figure(const Key& key);
    // How many figures have an image.
    std::size_t Count() const;

    // Figures drawn over each other as one picture of Width by Height device
    // pixels, on Ground or on a clear background (transparent): each figure's box
    // is given in the picture's own device pixels.
    static constexpr std::size_t kMostInPicture = 8;
    struct PictureFigure {
        scene::TShapeType Shape;
        int Left;
        int Top;
        int Width;
        int Height;
        QRgb Brush;
        friend bool operator==(const PictureFigure&, const PictureFigure&) = default;
    };
    struct PictureKey {
        int Width = 0;
        int Height = 0;
        int Outline = 1;
        QRgb Ground = 0;
        std::size_t Count = 0;
        std::array<PictureFigure, kMostInPicture> Figures{};
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    // The picture, made the second time it is asked for; null the first time:
    // then draw it figure by figure. It holds until the next call.
    const QImage* Picture(const PictureKey& key);

private:
    struct Entry {
        Key Of;
        std::vector<scene::FigureBand> Bands;  // emptied once there is an image
        QImage Image;
    };

    // A scene has a handful of figures and the options change only their colours:
    // a short list searched in order is all it takes. A figure found moves one
    // place to the front, so the ones drawn on every tick are found first.
    std::vector<Entry> entries_;

    struct PictureEntry {
        PictureKey Of;
        QImage Image;  // null while the picture has been asked for only once
    };
    // A scene moves one picture, which at a fractional ratio falls on the device
    // pixels in a few ways.
    std::vector<PictureEntry> pictures_;
    std::size_t lastPicture_ = 0;
};

}  // namespace toolkit
