#include "qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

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

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;

}  // namespace

void QtCanvas::SetClip(const scene::Rect& clip) {
    painter_.setClipRect(ToQRect(clip));
}

void QtCanvas::FillRect(const scene::Rect& box, scene::TColor color) {
    painter_.fillRect(ToQRect(box), ToQColor(color, palette_));
}

void QtCanvas::DrawText(int x, int y, std::string_view caption, const scene::TFont& font) {
    const QFont qfont = ToQFont(font);
    painter_.setFont(qfont);
    painter_.setPen(ToQColor(font.Color, palette_));
    const QString text = ToQString(caption);
    const QSize extent = QFontMetrics(qfont).size(kTextFlags, text);
    painter_.drawText(QRect(QPoint(x, y), extent), kTextFlags, text);
}

scene::Size QtTextMeasurer::TextExtent(std::string_view caption, const scene::TFont& font) const {
    const QFontMetrics metrics(ToQFont(font));
    const QSize extent = metrics.size(kTextFlags, ToQString(caption));
    return {extent.width(), metrics.height()};
}

}  // namespace toolkit
