#include "toolkit/drawing/qt_canvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QtMath>
#include <algorithm>

#include "toolkit/desktop/fonts.h"
#include "toolkit/drawing/figure_sprites.h"
#include "toolkit/drawing/mnemonic.h"
#include "toolkit/drawing/system_colours.h"

namespace toolkit {
namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A figure of a few bands, a rectangle say, is filled faster than it is copied.
constexpr std::size_t kFewestBandsForSprite = 8;

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;

}  // namespace

QRect ToQRect(const scene::Rect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

QtCanvas::QtCanvas(QPainter& painter, const QPalette& palette, FigureSprites* sprites)
    : painter_(painter),
      palette_(palette),
      sprites_(sprites),
      toDevice_(painter.deviceTransform()),
      scaled_(toDevice_.m11() != 1 || toDevice_.m22() != 1) {}

// Rectangles and figures are cut to the clip here, which costs a few comparisons
// where the painter's clip costs region arithmetic on every change; only text is
// left to the painter to clip.
void QtCanvas::SetClip(const scene::Rect& clip) {
    clip_ = clip;
    beneath_ = Qt::transparent;
}

void QtCanvas::SetPlainBeneath(std::optional<scene::TColor> color) {
    beneath_ = color ? ToQColor(*color, palette_) : QColor(Qt::transparent);
}

scene::Rect QtCanvas::Clipped(const scene::Rect& box) const {
    return clip_ ? box.Intersected(*clip_) : box;
}

// Edges go to the nearest device pixel, as Qt puts the corner of a filled rectangle,
// so boxes that meet in 96-dpi pixels meet in device pixels too: a box's right edge
// is the next box's left edge, whatever their sizes.
QRect QtCanvas::DeviceRect(const scene::Rect& box) const {
    const int left = qRound(box.Left * toDevice_.m11() + toDevice_.dx());
    const int top = qRound(box.Top * toDevice_.m22() + toDevice_.dy());
    const int right = qRound(box.Right() * toDevice_.m11() + toDevice_.dx());
    const int bottom = qRound(box.Bottom() * toDevice_.m22() + toDevice_.dy());
    return QRect(left, top, right - left, bottom - top);
}

int QtCanvas::DevicePen() const {
    return std::max(1, qRound(toDevice_.m11()));
}

// With the painter's own scaling undone, integer coordinates are device pixels.
void QtCanvas::FillDeviceRect(const QRect& device, const QColor& color) {
    if (device.isEmpty()) return;
    painter_.save();
    painter_.setWorldTransform(toDevice_.inverted() * painter_.worldTransform());
    painter_.fillRect(device, color);
    painter_.restore();
}

void QtCanvas::FillRect(const scene::Rect& box, scene::TColor color) {
    const scene::Rect part = Clipped(box);
    if (part.IsEmpty()) return;
    if (InDevicePixels()) {
        FillDeviceRect(DeviceRect(part), ToQColor(color, palette_));
    } else {
        painter_.fillRect(ToQRect(part), ToQColor(color, palette_));
    }
}

void QtCanvas::DrawDeviceFigure(const scene::Figure& figure, const scene::Rect& box,
                                const QColor& brush) {
    const QRect device = DeviceRect(box);
    const QRect part = DeviceRect(Clipped(box)) & device;
    if (device.isEmpty() || part.isEmpty()) return;
    const int pen = DevicePen();
    painter_.save();
    painter_.setWorldTransform(toDevice_.inverted() * painter_.worldTransform());
    const QImage* sprite =
        sprites_ != nullptr && figure.Bands.size() >= kFewestBandsForSprite
            ? sprites_->Sprite(figure.Shape, device.width(), device.height(), pen, brush, beneath_)
            : nullptr;
    if (sprite != nullptr) {
        painter_.drawImage(part.topLeft(), *sprite, part.translated(-device.topLeft()));
    } else {
        const auto bands =
            scene::RasterizeFigure(figure.Shape, device.width(), device.height(), pen);
        for (const scene::FigureBand& band : bands) {
            const QRect r = ToQRect(band.Box).translated(device.topLeft()) & part;
            if (!r.isEmpty()) painter_.fillRect(r, band.Outline ? QColor(Qt::black) : brush);
        }
    }
    painter_.restore();
}

void QtCanvas::DrawFigure(const scene::Figure& figure, int x, int y, scene::TColor brush) {
    const scene::Rect box{x, y, figure.Width, figure.Height};
    if (InDevicePixels()) {
        if (!Clipped(box).IsEmpty()) DrawDeviceFigure(figure, box, ToQColor(brush, palette_));
        return;
    }
    const scene::Rect part = Clipped(box);
    if (part.IsEmpty()) return;
    const QImage* sprite = sprites_ != nullptr && figure.Bands.size() >= kFewestBandsForSprite
                               ? sprites_->Sprite(figure, ToQColor(brush, palette_), beneath_)
                               : nullptr;
    if (sprite == nullptr) {
        scene::Canvas::DrawFigure(figure, x, y, brush);
    } else if (part == box) {
        painter_.drawImage(QPoint(x, y), *sprite);
    } else {
        painter_.drawImage(QPoint(part.Left, part.Top), *sprite, ToQRect(part.Translated(-x, -y)));
    }
}

void QtCanvas::DrawText(int x, int y, std::string_view caption, const scene::TFont& font) {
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
