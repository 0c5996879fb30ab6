#include "toolkit/desktop/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/controls/caption_fit.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/radio_group.h"
#include "toolkit/controls/speed_button.h"

namespace {

// The text as it appears on the screen, black on white.
QImage Drawn(const QFont& font, const QString& text) {
    // Text that runs past 120 by 30 pixels is cut off, so two drawings are compared only within
    // that box.
    QImage image(120, 30, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; without the fill, two equal drawings could compare
    // as different.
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
    // The lookup has to ignore case, as Qt does when it matches family names.
    EXPECT_EQ(toolkit::InstalledFamily(QStringLiteral("ms sans serif")), installed);

    QFont substituted(QStringLiteral("MS Sans Serif"));
    substituted.setPixelSize(11);
    QFont named(installed);
    named.setPixelSize(11);
    // QFontInfo gives the family Qt resolved to, while QFont::family() would only repeat the name
    // asked for.
    EXPECT_EQ(QFontInfo(named).family(), QFontInfo(substituted).family());
    // Cyrillic and Latin together, so that a difference in the glyphs of either script shows up.
    const QString text = QStringLiteral("Сундук Start");
    EXPECT_EQ(QFontMetrics(named).boundingRect(text), QFontMetrics(substituted).boundingRect(text));
    EXPECT_EQ(Drawn(named, text), Drawn(substituted, text));
}

TEST(Fonts, AFontKeepsAllButItsFamilyWhenItsStandInIsNamed) {
    QFont font(QStringLiteral("MS Sans Serif"));
    // Size and weight both differ from a default font's, so a result built afresh from the family
    // alone would fail.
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

// A name other than the layouts' is passed through without a check that it exists: "No Such
// Family" comes back as it went in.
TEST(Fonts, OtherFamiliesAreLeftAsNamed) {
    for (const char* family : {"DejaVu Serif", "No Such Family", ""}) {
        EXPECT_EQ(toolkit::InstalledFamily(QString::fromLatin1(family)),
                  QString::fromLatin1(family));
    }
}

TEST(Fonts, LayoutFontsAreDrawnInTheStandIn) {
    // The layout's height is negative and becomes a positive pixel size: -16 gives 16.
    const QFont font = toolkit::ToQFont({"MS Sans Serif", -16, scene::clWindowText});
    EXPECT_EQ(font.family(), toolkit::InstalledFamily(QStringLiteral("MS Sans Serif")));
    EXPECT_EQ(font.pixelSize(), 16);
}

namespace caption_fitting {

struct StandInCase {
    QStringList Installed;
    const char* Chosen;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the
// row type; elsewhere a failing row would be printed as raw bytes.
void PrintTo(const StandInCase& row, std::ostream* out) {
    *out << '{' << row.Installed.join(QStringLiteral(", ")).toStdString() << "} -> \"" << row.Chosen
         << '"';
}

class StandInChoice : public ::testing::TestWithParam<StandInCase> {};

// Families of the same metrics first, in their own order; then any wide family's
// condensed face; then the wide families, the narrower first; names as Qt lists them.
TEST_P(StandInChoice, PrefersTheFamiliesWhoseCaptionsFitTheirControls) {
    EXPECT_EQ(toolkit::ChooseStandIn(GetParam().Installed), QString::fromUtf8(GetParam().Chosen))
        << GetParam().Installed.join(QStringLiteral(", ")).toStdString();
}

// The order of the installed list doesn't matter: Liberation Sans wins from third place. Read
// together, the rows rank Arimo over DejaVu Sans Condensed, then Noto Sans, Cantarell and plain
// DejaVu Sans. A foundry suffix is dropped, so "Nimbus Sans [URW ]" gives "Nimbus Sans". Names
// match whole: DejaVu Sans Mono and Liberation Sans Narrow don't count as the families they begin
// with.
INSTANTIATE_TEST_SUITE_P(
    Fonts, StandInChoice,
    ::testing::Values(
        StandInCase{{"DejaVu Sans", "Arimo", "Liberation Sans", "Liberation Serif"},
                    "Liberation Sans"},
        StandInCase{{"liberation sans"}, "Liberation Sans"},
        StandInCase{{"DejaVu Sans", "DejaVu Sans Condensed", "Arimo"}, "Arimo"},
        StandInCase{{"Noto Sans", "Nimbus Sans [UKWN]", "Nimbus Sans [URW ]"}, "Nimbus Sans"},
        StandInCase{{"DejaVu Sans", "FreeSerif", "FreeSans"}, "FreeSans"},
        StandInCase{{"DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Serif"},
                    "DejaVu Sans Condensed"},
        StandInCase{{"Noto Sans", "DejaVu Sans", "DejaVu Sans Condensed"}, "DejaVu Sans Condensed"},
        StandInCase{{"DejaVu Sans", "Noto Sans"}, "Noto Sans"},
        StandInCase{{"Cantarell", "Noto Sans"}, "Noto Sans"},
        StandInCase{{"DejaVu Sans", "Cantarell"}, "Cantarell"},
        StandInCase{{"DejaVu Sans Mono", "DejaVu Sans", "DejaVu Serif"}, "DejaVu Sans"},
        StandInCase{{"Cantarell"}, "Cantarell"},
        StandInCase{{"DejaVu Serif", "FreeSerif", "Liberation Sans Narrow"}, ""},
        StandInCase{{}, ""}));

// Qt falls back through the substitutes in their order, so it must reach the same
// family the program chooses among those installed: each family in the list is the
// one chosen when it and those after it are all that is installed.
TEST(Fonts, QtsSubstitutesForTheLayoutFamilyAreInTheOrderTheStandInIsChosenIn) {
    // Qt keeps the names in lower case.
    const QStringList substitutes = QFont::substitutes(QStringLiteral("MS Sans Serif"));
    // Guards front() against an empty list, and keeps the loop below from passing without checking
    // anything.
    ASSERT_GE(substitutes.size(), 3);
    EXPECT_EQ(substitutes.front(), QStringLiteral("liberation sans"));
    // At i = 0 the whole list is installed and the first entry must win; at i = 1 the first is
    // gone and the second must win, and so on to the last entry alone.
    for (qsizetype i = 0; i < substitutes.size(); ++i) {
        const QString chosen = toolkit::ChooseStandIn(substitutes.mid(i));
        EXPECT_EQ(chosen.compare(substitutes[i], Qt::CaseInsensitive), 0)
            << chosen.toStdString() << " is chosen before " << substitutes[i].toStdString();
    }
}

TEST(Fonts, OnlyTheDesignedFamilyKeepsTheDesignedSizesUnmeasured) {
    EXPECT_TRUE(toolkit::StandInIsDesigned(QStringLiteral("Liberation Sans")));
    for (const char* family : {"Arimo", "FreeSans", "DejaVu Sans Condensed", "MS Sans Serif"})
        EXPECT_FALSE(toolkit::StandInIsDesigned(QString::fromLatin1(family))) << family;
}

struct SizeCase {
    int Designed;
    int LargestThatFits;  // 0: none does
    int Chosen;
};

void PrintTo(const SizeCase& row, std::ostream* out) {
    *out << row.Designed << " px fitting up to " << row.LargestThatFits << " px -> " << row.Chosen;
}

class FittingSize : public ::testing::TestWithParam<SizeCase> {};

// The largest size that fits, but never below two thirds of the designed size.
TEST_P(FittingSize, IsTheLargestThatFitsDownToTwoThirds) {
    const SizeCase& row = GetParam();
    std::vector<int> tried;
    // The predicate records each size it is asked about, so the order of the search can be checked
    // as well as its result.
    const int chosen = toolkit::LargestFittingPixelSize(row.Designed, [&](int size) {
        tried.push_back(size);
        return size <= row.LargestThatFits;
    });
    EXPECT_EQ(chosen, row.Chosen);
    // front() on an empty vector is undefined, so the test has to stop here if nothing was tried.
    ASSERT_FALSE(tried.empty());
    EXPECT_EQ(tried.front(), row.Designed);
    // Sorted when read backwards means the sizes never rise from one try to the next; a repeated
    // size would still pass.
    EXPECT_TRUE(std::is_sorted(tried.rbegin(), tried.rend()));
}

// Two thirds is rounded up: 11 gives 7.33, so 8, and 13 gives 8.67, so 9. That floor is returned
// even where it doesn't fit, as in {11, 3, 8}, and a caption with room to spare isn't enlarged, as
// in {11, 40, 11}.
INSTANTIATE_TEST_SUITE_P(Fonts, FittingSize,
                         ::testing::Values(SizeCase{11, 11, 11}, SizeCase{11, 40, 11},
                                           SizeCase{11, 10, 10}, SizeCase{11, 9, 9},
                                           SizeCase{11, 8, 8}, SizeCase{11, 3, 8},
                                           SizeCase{11, 0, 8}, SizeCase{13, 12, 12},
                                           SizeCase{13, 0, 9}));

// A control as a layout makes it, with its designed geometry and caption.
struct ControlCase {
    const char* Name;
    // Builds the control under the given window, which owns it, and returns the widget to measure;
    // that may be a part of what was built, as in SlowRow.
    std::function<QWidget*(QWidget*)> Make;
    const char* Family;
    int PixelSize;
    bool Fits;
    const char* Style = "Fusion";  // the widget style the control is drawn in
};

void PrintTo(const ControlCase& row, std::ostream* out) {
    *out << row.Name << " in " << row.Family << " at " << row.PixelSize << " in " << row.Style;
}

class CaptionRoom : public ::testing::TestWithParam<ControlCase> {};

// The layouts' own font fits every control; a wide one at the designed size loses
// letters, or reaches the frame, in the tightest.
TEST_P(CaptionRoom, SaysWhetherTheCaptionLiesWholeInsideItsControl) {
    const ControlCase& row = GetParam();
    // Qt would quietly draw a missing family in another one, and the verdict would then be about
    // the wrong font.
    ASSERT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(row.Family))) << row.Family;
    QWidget window;
    QWidget* control = row.Make(&window);
    // QWidget::setStyle takes no ownership, so this pointer has to keep the style alive until the
    // caption has been measured.
    const std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(row.Style)));
    ASSERT_NE(style, nullptr) << row.Style << " is not installed (scripts/setup test installs it)";
    control->setStyle(style.get());
    QFont font(QString::fromLatin1(row.Family));
    font.setPixelSize(row.PixelSize);
    // The font is handed over as an argument and not set on the control, so a candidate can be
    // judged before it is applied.
    EXPECT_EQ(toolkit::CaptionFits(*control, font), row.Fits);
}

// The indicator and its spacing share the 57 pixels with the caption, which is why the verdict
// changes with the widget style.
QWidget* ChestCheckBox(QWidget* window) {
    auto* box = new toolkit::TCheckBox(window);
    box->setText(QStringLiteral("Сундук"));
    box->setGeometry(144, 128, 57, 17);
    return box;
}

QWidget* GoldfishButton(QWidget* window) {
    auto* button = new toolkit::TSpeedButton(window);
    button->setText(QStringLiteral("Золотая рыбка"));
    button->setGeometry(0, 24, 89, 22);
    return button;
}

QWidget* FishKindLabel(QWidget* window) {
    auto* label = new QLabel(QStringLiteral("Вид рыбки: "), window);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(8, 0, 74, 16);
    return label;
}

// Has no items, so only the caption in the frame is measured.
QWidget* SpeedGroup(QWidget* window) {
    auto* group = new toolkit::TRadioGroup(window);
    group->SetCaption(QStringLiteral("Скорость рыбки"));
    group->setGeometry(8, 120, 113, 105);
    return group;
}

// The group is 70 pixels wide against 113 in SpeedGroup, tight enough that even Liberation Sans at
// 11 doesn't fit. The row returned belongs to the group, and the group to the window.
QWidget* SlowRow(QWidget* window) {
    auto* group = new toolkit::TRadioGroup(window);
    group->SetItems({QStringLiteral("Медленная")});
    group->setGeometry(8, 120, 70, 105);
    return group->Row(0);
}

// Rows for one control bracket its limit: the button's caption in DejaVu Sans fails at 11 and fits
// at 10. The check box in Liberation Sans at 11 appears under three styles, and only Adwaita turns
// it down.
INSTANTIATE_TEST_SUITE_P(
    Fonts, CaptionRoom,
    ::testing::Values(
        ControlCase{"check box", ChestCheckBox, "Liberation Sans", 11, true},
        ControlCase{"check box", ChestCheckBox, "DejaVu Sans", 11, false},
        ControlCase{"check box", ChestCheckBox, "DejaVu Sans", 9, true},
        ControlCase{"toggle button", GoldfishButton, "Liberation Sans", 11, true},
        ControlCase{"toggle button", GoldfishButton, "DejaVu Sans", 11, false},
        ControlCase{"toggle button", GoldfishButton, "DejaVu Sans", 10, true},
        ControlCase{"label", FishKindLabel, "Liberation Sans", 13, true},
        ControlCase{"label", FishKindLabel, "DejaVu Sans", 13, false},
        ControlCase{"label", FishKindLabel, "DejaVu Sans", 12, true},
        ControlCase{"group caption", SpeedGroup, "Liberation Sans", 11, true},
        ControlCase{"group caption", SpeedGroup, "Liberation Sans", 14, false},
        ControlCase{"narrow group's row", SlowRow, "Liberation Sans", 11, false},
        ControlCase{"narrow group's row", SlowRow, "Liberation Sans", 7, true},
        // Its indicator and spacing take more of the box than the layouts' did.
        ControlCase{"check box", ChestCheckBox, "Liberation Sans", 11, false, "Adwaita"},
        ControlCase{"check box", ChestCheckBox, "Liberation Sans", 8, true, "Adwaita"},
        ControlCase{"check box", ChestCheckBox, "Liberation Sans", 11, true, "Windows"},
        ControlCase{"narrow group's row", SlowRow, "Liberation Sans", 7, false, "Adwaita"}),
    [](const ::testing::TestParamInfo<ControlCase>& info) {
        // Test names must be unique within the suite, and some rows differ only in style, so the
        // style is part of the name.
        std::string name = std::string(info.param.Name) + "_" + info.param.Family + "_" +
                           std::to_string(info.param.PixelSize) + "_" + info.param.Style;
        for (char& c : name) {
            // GoogleTest allows only letters, digits and underscores here: "narrow group's row"
            // becomes "narrow_group_s_row". The cast matters because isalnum is undefined for a
            // negative char.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

}  // namespace caption_fitting

}  // namespace
