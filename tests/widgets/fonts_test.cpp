#include "toolkit/desktop/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The text as it appears on the screen, black on white.
QImage Drawn(const QFont& font, const QString& text) {
    QImage image(120, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, text);
    return image;
}

// The layouts' family is named by its stand-in, and that draws exactly what Qt's
// own substitution of the missing family draws.
TEST(Fonts, LayoutFamilyIsNamedByTheStandInQtSubstitutes) {
    const QString installed = toolkit::InstalledFamily(QStringLiteral("MS Sans Serif"));
    ASSERT_TRUE(QFontDatabase::hasFamily(installed)) << installed.toStdString();
    EXPECT_TRUE(QStringList({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")})
                    .contains(installed))
        << installed.toStdString();
    EXPECT_EQ(toolkit::InstalledFamily(QStringLiteral("ms sans serif")), installed);

    QFont substituted(QStringLiteral("MS Sans Serif"));
    substituted.setPixelSize(11);
    QFont named(installed);
    named.setPixelSize(11);
    EXPECT_EQ(QFontInfo(named).family(), QFontInfo(substituted).family());
    const QString text = QStringLiteral("Сундук Start");
    EXPECT_EQ(QFontMetrics(named).boundingRect(text), QFontMetrics(substituted).boundingRect(text));
    EXPECT_EQ(Drawn(named, text), Drawn(substituted, text));
}

TEST(Fonts, AFontKeepsAllButItsFamilyWhenItsStandInIsNamed) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    const QFont named = toolkit::WithInstalledFamily(font);
    EXPECT_EQ(named.family(), toolkit::InstalledFamily(font.family()));
    EXPECT_EQ(named.pixelSize(), 13);
    EXPECT_TRUE(named.bold());
    EXPECT_EQ(Drawn(named, QStringLiteral("Пузырьки")), Drawn(font, QStringLiteral("Пузырьки")));

    const QFont other(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(toolkit::WithInstalledFamily(other), other);
}

TEST(Fonts, OtherFamiliesAreLeftAsNamed) {
    for (const char* family : {"DejaVu Serif", "No Such Family", ""}) {
        EXPECT_EQ(toolkit::InstalledFamily(QString::fromLatin1(family)),
                  QString::fromLatin1(family));
    }
}

TEST(Fonts, LayoutFontsAreDrawnInTheStandIn) {
    const QFont font = toolkit::ToQFont({"MS Sans Serif", -16, scene::clWindowText});
    EXPECT_EQ(font.family(), toolkit::InstalledFamily(QStringLiteral("MS Sans Serif")));
    EXPECT_EQ(font.pixelSize(), 16);
}

}  // namespace
