#include "toolkit/desktop/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <cerrno>
#include <cstdio>

#include <fontconfig/fontconfig.h>

namespace toolkit {
namespace {

const QString& LayoutFamily() {
    static const QString family = QStringLiteral("MS Sans Serif");
    return family;
}

const QString& DesignedFamily() {
    static const QString family = QStringLiteral("Liberation Sans");
    return family;
}

// Families drawn with the metrics of the one the layouts were measured in, nearest first.
const QStringList& SameMetricFamilies() {
    static const QStringList families = {DesignedFamily(),
                                         QStringLiteral("Arimo"),
                                         QStringLiteral("Arial"),
                                         QStringLiteral("Nimbus Sans"),
                                         QStringLiteral("Nimbus Sans L"),
                                         QStringLiteral("FreeSans"),
                                         QStringLiteral("TeX Gyre Heros"),
                                         QStringLiteral("Helvetica")};
    return families;
}

// Sans families whose letters run wider, in the order they are preferred. A caption
// measured for the layouts' font may overrun its control in them at the designed size.
const QStringList& WideFamilies() {
    static const QStringList families = {
        QStringLiteral("Noto Sans"),   QStringLiteral("Open Sans"),
        QStringLiteral("Droid Sans"),  QStringLiteral("Cantarell"),
        QStringLiteral("Ubuntu"),      QStringLiteral("Roboto"),
        QStringLiteral("DejaVu Sans"), QStringLiteral("Bitstream Vera Sans"),
        QStringLiteral("Verdana")};
    return families;
}

// Qt names a family that several foundries make "Nimbus Sans [UKWN]".
QString WithoutFoundry(const QString& family) {
    const qsizetype foundry = family.lastIndexOf(QLatin1String(" ["));
    if (foundry < 0 || !family.endsWith(QLatin1Char(']'))) return family;
    return family.left(foundry);
}

// Some platform plugins (minimal) bring no font database and show none of the
// fonts the font configuration has.
void SayWhyCaptionsAreEmpty() {
    const FcFontSet* installed = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
    if (installed != nullptr && installed->nfont > 0) {
        std::fprintf(stderr,
                     "%s: the Qt platform plugin \"%s\" has no fonts, so the captions are drawn "
                     "as empty boxes\n",
                     program_invocation_short_name, qPrintable(QGuiApplication::platformName()));
    } else {
        std::fprintf(stderr,
                     "%s: no fonts are installed, so the captions are drawn as empty boxes\n",
                     program_invocation_short_name);
    }
}

// The stand-in, found once: fonts are not installed while the program runs. Where
// the designed family is there, the list of families is all that is read; only
// without it are the writing systems of the others looked up.
const QString& StandIn() {
    static const QString standIn = [] {
        const QStringList families = QFontDatabase::families();
        if (families.contains(DesignedFamily(), Qt::CaseInsensitive)) return DesignedFamily();
        QStringList cyrillic;
        for (const QString& family : families) {
            if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic))
                cyrillic.append(family);
        }
        QString chosen = ChooseStandIn(cyrillic);
        // A family this program does not know: the one the font configuration
        // itself substitutes, fitted like a wide one.
        if (chosen.isEmpty()) chosen = QFontInfo(QFont(LayoutFamily())).family();
        if (chosen.isEmpty()) {
            SayWhyCaptionsAreEmpty();
            return LayoutFamily();
        }
        return chosen;
    }();
    return standIn;
}

QHash<int, int>& FittedSizes() {
    static QHash<int, int> sizes;
    return sizes;
}

}  // namespace

QString ChooseStandIn(const QStringList& installed) {
    QStringList names;
    for (const QString& family : installed) names.append(WithoutFoundry(family));
    const auto has = [&](const QString& family) {
        return names.contains(family, Qt::CaseInsensitive);
    };
    for (const QString& family : SameMetricFamilies()) {
        if (has(family)) return family;
    }
    for (const QString& family : WideFamilies()) {
        const QString condensed = family + QStringLiteral(" Condensed");
        if (has(condensed)) return condensed;
    }
    for (const QString& family : WideFamilies()) {
        if (has(family)) return family;
    }
    return {};
}

bool StandInIsDesigned(const QString& standIn) {
    return standIn.compare(DesignedFamily(), Qt::CaseInsensitive) == 0;
}

bool LayoutCaptionsNeedFitting() {
    return !StandInIsDesigned(StandIn()) && StandIn() != LayoutFamily();
}

int LargestFittingPixelSize(int designed, const std::function<bool(int)>& fits) {
    const int smallest = (2 * designed + 2) / 3;
    for (int size = designed; size > smallest; --size) {
        if (fits(size)) return size;
    }
    return smallest;
}

// In the order they are chosen in, without looking at what is installed: the font
// configuration is still being read when the application object is made.
void InstallFontSubstitutes() {
    QStringList standIns = SameMetricFamilies();
    for (const QString& family : WideFamilies())
        standIns.append(family + QStringLiteral(" Condensed"));
    standIns.append(WideFamilies());
    QFont::insertSubstitutions(LayoutFamily(), standIns);
}

QString InstalledFamily(const QString& family) {
    if (family.compare(LayoutFamily(), Qt::CaseInsensitive) != 0) return family;
    return StandIn();
}

QFont WithInstalledFamily(QFont font) {
    const QString installed = InstalledFamily(font.family());
    if (installed != font.family()) font.setFamily(installed);
    return font;
}

int FittedPixelSize(int designed) {
    return FittedSizes().value(designed, designed);
}

void SetFittedPixelSize(int designed, int fitted) {
    FittedSizes().insert(designed, fitted);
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
