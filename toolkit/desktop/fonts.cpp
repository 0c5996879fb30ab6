#include "toolkit/desktop/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace toolkit {
namespace {

const QString& LayoutFamily() {
    static const QString family = QStringLiteral("MS Sans Serif");
    return family;
}

const QStringList& StandIns() {
    static const QStringList standIns = {QStringLiteral("Liberation Sans"),
                                         QStringLiteral("DejaVu Sans")};
    return standIns;
}

}  // namespace

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(LayoutFamily(), StandIns());
}

QString InstalledFamily(const QString& family) {
    if (family.compare(LayoutFamily(), Qt::CaseInsensitive) != 0) return family;
    // Fonts are not installed while the program runs, so the first answer holds.
    // The list of installed families, where hasFamily() would first resolve the name
    // as an alias through the whole font configuration.
    static const QString installed = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString& standIn : StandIns()) {
            if (families.contains(standIn, Qt::CaseInsensitive)) return standIn;
        }
        return LayoutFamily();
    }();
    return installed;
}

QFont WithInstalledFamily(QFont font) {
    const QString installed = InstalledFamily(font.family());
    if (installed != font.family()) font.setFamily(installed);
    return font;
}

QFont ToQFont(const scene::TFont& font) {
    QFont f(InstalledFamily(QString::fromStdString(font.Name)));
    f.setPixelSize(font.Height < 0 ? -font.Height : font.Height > 0 ? font.Height : 11);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    return f;
}

}  // namespace toolkit
