#include "toolkit/drawing/qt_canvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/desktop/fonts.h"
#include "toolkit/drawing/figure_sprites.h"
#include "toolkit/drawing/mnemonic.h"
#include "toolkit/drawing/system_colours.h"

namespace toolkit {
namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The image a painter paints on, when the canvas may write its pixels itself and
// get what the painter would: a raster image of 32-bit pixels, device pixels that
// are whole scene pixels (a ratio of 1, 2, 3...) so that the canvas's boxes are
// exactly Qt's, and no clip, opacity or blending set by whoever began the painter.
QImage* DirectTarget(QPainter& painter, const QTransform& toDevice) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
        format != QImage::Format_ARGB32)
        return nullptr;
    const auto whole = [](qreal v) { return v == std::floor(v); };
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() ||
        toDevice.m11() < 1 || !whole(toDevice.m11()) || !whole(toDevice.dx()) ||
        !whole(toDevice.dy()))
        return nullptr;
    if (painter.hasClipping() || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return image;
}

// From about this many pixels QImage's fill is the cheaper, and only for rows long
// enough: it fills row by row, at a call a row.
constexpr int kFewestPixelsForQImageFill = 2048;
constexpr int kNarrowestForQImageFill = 32;

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;

}  // namespace

QtCanvas::QtCanvas(QPainter& painter, const QPalette& palette, FigureSprites* sprites)
    : painter_(painter),
      palette_(palette),
      sprites_(sprites),
      toDevice_(painter.deviceTransform()),
      scaled_(toDevice_.m11() != 1 || toDevice_.m22() != 1),
      pen_(std::max(1, qRound(toDevice_.m11()))),
      deviceOrigin_(qRound(toDevice_.dx()), qRound(toDevice_.dy())),
      sceneWorld_(painter.worldTransform()) {
    if (scaled_) deviceWorld_ = toDevice_.inverted() * sceneWorld_;
    if (QImage* image = DirectTarget(painter, toDevice_)) {
        directBits_ = image->bits();
        directStride_ = image->bytesPerLine();
        directFormat_ = image->format();
        directBounds_ = image->rect();
    }
}

QtCanvas::~QtCanvas() {
    FillHeld();
    UseScenePixels();
}

// A fill is held back until something else is drawn. When that is an opaque
// picture, the part the picture covers is never filled: under the fish that is
// most of a tick's water.
void QtCanvas::FillHeld(const QRect& covered) {
    if (held_.isEmpty()) return;
    const QRect fill = held_;
    held_ = QRect();
    const QRect c = covered & fill;
    if (c.isEmpty()) {
        Fill(fill, heldColour_);
        return;
    }
    // Above and below the covered part across the fill, and beside it.
    const QRect parts[] = {
        QRect(fill.left(), fill.top(), fill.width(), c.top() - fill.top()),
        QRect(fill.left(), c.bottom() + 1, fill.width(), fill.bottom() - c.bottom()),
        QRect(fill.left(), c.top(), c.left() - fill.left(), c.height()),
        QRect(c.right() + 1, c.top(), fill.right() - c.right(), c.height()),
    };
    for (const QRect& part : parts) {
        if (!part.isEmpty()) Fill(part, heldColour_);
    }
}

void QtCanvas::ApplyPainterClip() {
    if (wantedClip_ == painterClip_) return;
    UseDevicePixels();
    if (wantedClip_) {
        painter_.setClipRect(InPainter(*wantedClip_));
    } else {
        painter_.setClipping(false);
    }
    painterClip_ = wantedClip_;
}

void QtCanvas::Fill(const QRect& device, QRgb colour) {
    FillWritable(Writable(device), colour);
}

QRect QtCanvas::Writable(const QRect& device) const {
    if (directBits_ == nullptr) return device;
    return device & directBounds_ & wantedClip_.value_or(directBounds_);
}

// Opaque pixels written straight into the image are what the painter would write
// there, row by row, without the painter's clip and the calls around each fill. A
// fill is opaque whatever the colour's alpha, as QColor makes it of a QRgb. A large
// fill goes to QImage's, which is vectorised for the processor it runs on, through
// a view of its part of the image: making the view costs an allocation, which only
// a large fill repays.
void QtCanvas::FillWritable(const QRect& device, QRgb colour) {
    if (device.isEmpty()) return;
    colour |= 0xff000000u;
    if (directBits_ != nullptr) {
        uchar* topLeft =
            directBits_ + device.top() * directStride_ + device.left() * qsizetype{sizeof(QRgb)};
        if (device.width() >= kNarrowestForQImageFill &&
            device.width() * device.height() >= kFewestPixelsForQImageFill) {
            QImage(topLeft, device.width(), device.height(), directStride_, directFormat_)
                .fill(colour);
            return;
        }
        for (int y = 0; y < device.height(); ++y) {
            std::fill_n(reinterpret_cast<QRgb*>(topLeft + y * directStride_), device.width(),
                        colour);
        }
        return;
    }
    ApplyPainterClip();
    UseDevicePixels();
    painter_.fillRect(InPainter(device), QColor(colour));
}

// `part` of `from`, an image of opaque pixels or not, to `to` in device pixels.
void QtCanvas::Copy(const QPoint& to, const QImage& from, const QRect& part) {
    if (directBits_ != nullptr && from.format() == QImage::Format_RGB32) {
        const QRect target = Writable(QRect(to, part.size()));
        const QPoint source = part.topLeft() + (target.topLeft() - to);
        const auto bytes = static_cast<std::size_t>(target.width()) * sizeof(QRgb);
        for (int y = 0; y < target.height(); ++y) {
            const uchar* in = from.constScanLine(source.y() + y) + source.x() * sizeof(QRgb);
            uchar* out = directBits_ + (target.top() + y) * directStride_ +
                         target.left() * static_cast<qsizetype>(sizeof(QRgb));
            std::memcpy(out, in, bytes);
        }
        return;
    }
    ApplyPainterClip();
    UseDevicePixels();
    if (part == from.rect()) {
        painter_.drawImage(InPainter(QRect(to, part.size())).topLeft(), from);
    } else {
        painter_.drawImage(InPainter(QRect(to, part.size())).topLeft(), from, part);
    }
}

// With the painter's own scaling undone, integer coordinates are device pixels. At
// a ratio of 1 they are already, but for the painter's origin, so nothing is set.
void QtCanvas::UseDevicePixels() {
    if (!scaled_ || inDevicePixels_) return;
    painter_.setWorldTransform(deviceWorld_);
    inDevicePixels_ = true;
}

void QtCanvas::UseScenePixels() {
    if (!inDevicePixels_) return;
    painter_.setWorldTransform(sceneWorld_);
    inDevicePixels_ = false;
}

// Rectangles and figures are cut to the clip here, which costs a few comparisons
// where the painter's clip costs region arithmetic on every change; only text is
// left to the painter to clip.
void QtCanvas::SetClip(const scene::Rect& clip) {
    clip_ = clip;
    beneath_ = 0;
}

void QtCanvas::SetPlainBeneath(std::optional<scene::TColor> color) {
    beneath_ = color ? ToQRgb(*color, palette_) : 0;
}

void QtCanvas::ClipPainter(const scene::Rect& area) {
    FillHeld();
    wantedClip_ = DeviceRect(area);
}

// Edges go to the nearest device pixel, as Qt puts the corner of a filled rectangle,
// so boxes that meet in 96-dpi pixels meet in device pixels too: a box's right edge
// is the next box's left edge, whatever their sizes.
QRect QtCanvas::ScaledDeviceRect(const scene::Rect& box) const {
    const int left = qRound(box.Left * toDevice_.m11() + toDevice_.dx());
    const int top = qRound(box.Top * toDevice_.m22() + toDevice_.dy());
    const int right = qRound(box.Right() * toDevice_.m11() + toDevice_.dx());
    const int bottom = qRound(box.Bottom() * toDevice_.m22() + toDevice_.dy());
    return QRect(left, top, right - left, bottom - top);
}

void QtCanvas::FillRect(const scene::Rect& box, scene::TColor color) {
    const scene::Rect part = Clipped(box);
    if (part.IsEmpty()) return;
    const QRect device = DeviceRect(part);
    if (device.isEmpty()) return;
    FillHeld();
    held_ = device;
    heldColour_ = ToQRgb(color, palette_);
}

// The one way a figure becomes pixels: the figure of the box's device pixels, from
// the sprites' image when there is one, else band by band.
void QtCanvas::DrawFigure(scene::TShapeType shape, const scene::Rect& box, scene::TColor brush) {
    const scene::Rect part = Clipped(box);
    if (part.IsEmpty()) return;
    const QRect device = DeviceRect(box);
    const QRect shown = DeviceRect(part) & device;
    if (shown.isEmpty()) return;
    const FigureSprites::Key key{shape, device.width(),          device.height(),
                                 pen_,  ToQRgb(brush, palette_), beneath_};
    FigureSprites::Drawing drawing;
    if (sprites_ != nullptr) {
        drawing = sprites_->Figure(key);
    } else {
        bands_ = scene::RasterizeFigure(shape, device.width(), device.height(), pen_);
        drawing.Bands = &bands_;
    }
    FillHeld();
    if (drawing.Image != nullptr) {
        Copy(shown.topLeft(), *drawing.Image, shown.translated(-device.topLeft()));
        return;
    }
    const QRgb outline = qRgb(0, 0, 0);
    const QRect writable = Writable(shown);
    // A figure's bands lie inside its box, so those of a figure wholly in view need no
    // cutting; a figure has a band or three for every few rows.
    const bool whole = writable == device;
    for (const scene::FigureBand& band : *drawing.Bands) {
        const QRect box = ToQRect(band.Box).translated(device.topLeft());
        FillWritable(whole ? box : box & writable, band.Outline ? outline : key.Brush);
    }
}

// Put down as one picture of the figures' device box from the sprites, once it has
// been drawn before, else drawn figure by figure. On one colour the picture is
// opaque and copied, else blended over what is beneath.
void QtCanvas::DrawFigures(std::span<const scene::PlacedFigure> figures) {
    if (sprites_ == nullptr || !clip_ || figures.empty() ||
        figures.size() > FigureSprites::kMostInPicture) {
        scene::Canvas::DrawFigures(figures);
        return;
    }
    // The other rectangles of a paint put down the picture the first one found.
    const bool same = last_.Image != nullptr && last_.Ground == beneath_ &&
                      last_.Count == figures.size() &&
                      std::equal(figures.begin(), figures.end(), last_.Figures.begin());
    if (!same) {
        last_.Image = nullptr;
        QRect device;
        for (const scene::PlacedFigure& f : figures) device |= DeviceRect(f.Box);
        if ((DeviceRect(*clip_) & device).isEmpty()) return;
        FigureSprites::PictureKey key;
        key.Width = device.width();
        key.Height = device.height();
        key.Outline = pen_;
        key.Ground = beneath_;
        key.Count = figures.size();
        for (std::size_t i = 0; i < figures.size(); ++i) {
            const QRect box = DeviceRect(figures[i].Box);
            key.Figures[i] = {figures[i].Shape,
                              box.left() - device.left(),
                              box.top() - device.top(),
                              box.width(),
                              box.height(),
                              ToQRgb(figures[i].Brush, palette_)};
        }
        const QImage* picture = sprites_->Picture(key);
        if (picture == nullptr) {
            scene::Canvas::DrawFigures(figures);
            return;
        }
        std::copy(figures.begin(), figures.end(), last_.Figures.begin());
        last_.Count = figures.size();
        last_.Ground = beneath_;
        last_.Device = device;
        last_.Image = picture;
    }
    const QRect shown = DeviceRect(*clip_) & last_.Device;
    if (shown.isEmpty()) return;
    FillHeld(qAlpha(beneath_) == 255 ? shown : QRect());
    Copy(shown.topLeft(), *last_.Image, shown.translated(-last_.Device.topLeft()));
}

void QtCanvas::DrawText(int x, int y, std::string_view caption, const scene::TFont& font) {
    FillHeld();
    ApplyPainterClip();
    UseScenePixels();
    const QFont qfont = ToQFont(font);
    painter_.setFont(qfont);
    painter_.setPen(ToQColor(font.Color, palette_));
    const QString text = ToQString(caption);
    const QSize extent = QFontMetrics(qfont).size(kTextFlags, text);
    painter_.save();
    if (clip_) painter_.setClipRect(ToQRect(*clip_), Qt::IntersectClip);
    painter_.drawText(QRect(QPoint(x, y), extent), kTextFlags, text);
    painter_.restore();
}

scene::Size QtTextMeasurer::TextExtent(std::string_view caption, const scene::TFont& font) const {
    // The letters' advance to the next whole pixel, not QFontMetrics::size(), whose
    // box is padded beyond the letters.
    const QFont qfont = ToQFont(font);
    const qreal advance =
        QFontMetricsF(qfont).horizontalAdvance(WithoutMnemonic(ToQString(caption)));
    return {qCeil(advance), QFontMetrics(qfont).height()};
}

}  // namespace toolkit
