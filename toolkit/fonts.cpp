/*
 * Turns layout fonts into Qt fonts and registers the families to try when the named one is absent.
 */
#include "fonts.h"

#include <QString>
#include <QStringList>

namespace toolkit {

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont ToQFont(const scene::TFont& font) {
    QFont f(QString::fromStdString(font.Name));
    // Heights -13 and 13 both give 13 pixels; zero, which Qt refuses as a pixel size, becomes 11.
    f.setPixelSize(font.Height < 0 ? -font.Height : font.Height > 0 ? font.Height : 11);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    return f;
}

}  // namespace toolkit
