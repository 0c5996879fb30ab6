#include "qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QString>

#include "figure_sprites.h"
#include "fonts.h"
#include "system_colours.h"

namespace toolkit {
namespace {

QRect ToQRect(const scene::Rect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A figure of a few bands, a rectangle say, is filled faster than it is copied.
constexpr std::size_t kFewestBandsForSprite = 8;

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;

}  // namespace

// Rectangles and figures are cut to the clip here, which costs a few comparisons
// where the painter's clip costs region arithmetic on every change; only text is
// left to the painter to clip.
void QtCanvas::SetClip(const scene::Rect& clip) {
    clip_ = clip;
}

scene::Rect QtCanvas::Clipped(const scene::Rect& box) const {
    return clip_ ? box.Intersected(*clip_) : box;
}

void QtCanvas::FillRect(const scene::Rect& box, scene::TColor color) {
    const scene::Rect part = Clipped(box);
    if (!part.IsEmpty()) painter_.fillRect(ToQRect(part), ToQColor(color, palette_));
}

void QtCanvas::DrawFigure(const scene::Figure& figure, int x, int y, scene::TColor brush) {
    if (sprites_ == nullptr || figure.Bands.size() < kFewestBandsForSprite) {
        scene::Canvas::DrawFigure(figure, x, y, brush);
        return;
    }
    const scene::Rect box{x, y, figure.Width, figure.Height};
    const scene::Rect part = Clipped(box);
    if (part.IsEmpty()) return;
    const qreal ratio = painter_.device()->devicePixelRatio();
    const QImage& sprite = sprites_->Sprite(figure, ToQColor(brush, palette_), ratio);
    if (part == box) {
        painter_.drawImage(QPoint(x, y), sprite);
        return;
    }
    const QRectF source = ToQRect(part.Translated(-x, -y)).toRectF();
    painter_.drawImage(QPoint(part.Left, part.Top), sprite,
                       QRectF(source.topLeft() * ratio, source.size() * ratio));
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
    const QFontMetrics metrics(ToQFont(font));
    const QSize extent = metrics.size(kTextFlags, ToQString(caption));
    return {extent.width(), metrics.height()};
}

}  // namespace toolkit
