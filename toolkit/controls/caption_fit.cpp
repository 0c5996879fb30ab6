#include "toolkit/controls/caption_fit.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "toolkit/controls/bit_btn.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/radio_group.h"
#include "toolkit/controls/speed_button.h"
#include "toolkit/desktop/fonts.h"
#include "toolkit/drawing/mnemonic.h"

namespace toolkit {
namespace {

// A push button's face begins this far in from its edge.
constexpr int kButtonFrame = 2;
// The OK button's mark and the gap between it and the caption.
constexpr int kMarkToCaption = 4;

QString ShownLetters(const QString& caption) {
    return WithoutMnemonic(caption).trimmed();
}

// From the start of the caption to the end of its last letter's ink or advance,
// whichever reaches further; trailing spaces have no ink. Only the last letter's
// ink can reach past the advance, so the text is shaped once.
qreal CaptionWidth(const QFontMetricsF& metrics, const QString& caption) {
    const QString shown = ShownLetters(caption);
    if (shown.isEmpty()) return 0;
    return metrics.horizontalAdvance(shown) + std::max(0.0, -metrics.rightBearing(shown.back()));
}

// A caption on one line centred in a room of that size.
bool Fits(const QFontMetricsF& metrics, const QString& caption, int width, int height) {
    return CaptionWidth(metrics, caption) <= width && metrics.height() <= height;
}

// Check boxes and radio buttons draw their caption from the style's contents
// rectangle to their own right edge.
bool IndicatorCaptionFits(const QAbstractButton& button, const QFont& font,
                          QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.fontMetrics = QFontMetrics(font);
    option.text = button.text();
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    return Fits(QFontMetricsF(font), button.text(), button.width() - room.left(), button.height());
}

// A label's caption hangs from its top edge: its descenders must end above the bottom.
bool LabelCaptionFits(const QLabel& label, const QFont& font) {
    const QFontMetricsF metrics(font);
    const QRect room = label.contentsRect();
    const QString shown = ShownLetters(label.text());
    return CaptionWidth(metrics, shown) <= room.width() &&
           metrics.ascent() + metrics.descent() <= room.height();
}

int DesignedPixelSize(const QWidget& widget) {
    for (const QWidget* w = &widget; w != nullptr; w = w->parentWidget()) {
        const QVariant height = w->property("fontHeight");
        if (height.isValid()) return std::abs(height.toInt());
        if (w->isWindow()) break;
    }
    return 0;
}

}  // namespace

bool CaptionFits(const QWidget& control, const QFont& font) {
    const QFontMetricsF metrics(font);
    if (const auto* button = qobject_cast<const TSpeedButton*>(&control)) {
        // Held down, the centred caption moves a pixel right and down: a pixel of the
        // face is kept free on each side.
        const int margins = 2 * (TSpeedButton::kFrameWidth + 1);
        return Fits(metrics, button->text(), button->width() - margins, button->height() - margins);
    }
    if (const auto* button = qobject_cast<const TBitBtn*>(&control)) {
        const int face = 2 * kButtonFrame;
        return Fits(metrics, button->text(),
                    button->width() - face - button->iconSize().width() - kMarkToCaption,
                    button->height() - face);
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        const int face = 2 * kButtonFrame;
        return Fits(metrics, button->text(), button->width() - face, button->height() - face);
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(&control))
        return IndicatorCaptionFits(*box, font, QStyle::SE_CheckBoxContents);
    if (const auto* row = qobject_cast<const QRadioButton*>(&control))
        return IndicatorCaptionFits(*row, font, QStyle::SE_RadioButtonContents);
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return LabelCaptionFits(*label, font);
    if (const auto* group = qobject_cast<const TRadioGroup*>(&control)) {
        return Fits(metrics, group->Caption(),
                    group->width() - TRadioGroup::kCaptionLeft - TRadioGroup::kFrameWidth,
                    group->height());
    }
    return true;
}

namespace {

// Fits every designed font height to the stand-in family: one size for all the
// captions of that height, the largest at which each of them fits.
void FitToStandIn(const QList<QWidget*>& windows) {
    // Each control with the layout height its font comes from.
    QList<std::pair<const QWidget*, int>> controls;
    QSet<int> designedSizes;
    for (QWidget* window : windows) {
        for (const QWidget* control : window->findChildren<QWidget*>()) {
            const int designed = DesignedPixelSize(*control);
            if (designed == 0) continue;
            controls.append({control, designed});
            designedSizes.insert(designed);
        }
    }
    bool changed = false;
    for (const int designed : designedSizes) {
        const int fitted = LargestFittingPixelSize(designed, [&](int size) {
            for (const auto& [control, height] : controls) {
                if (height != designed) continue;
                QFont font = control->font();
                font.setPixelSize(size);
                if (!CaptionFits(*control, font)) return false;
            }
            return true;
        });
        SetFittedPixelSize(designed, fitted);
        changed = changed || fitted != designed;
    }
    if (!changed) return;
    for (QWidget* window : windows) ApplyLayoutFonts(window);
}

// The widget style draws its own indicators, spacings and margins, which may leave
// less room than the layouts were measured with: a caption that overruns its control
// in its window's font is given the largest smaller size that fits, that control alone.
void FitToStyle(const QList<QWidget*>& windows) {
    for (QWidget* window : windows) {
        for (QWidget* control : window->findChildren<QWidget*>()) {
            QFont font = control->font();
            if (font.pixelSize() <= 0 || CaptionFits(*control, font)) continue;
            const int fitted = LargestFittingPixelSize(font.pixelSize(), [&](int size) {
                font.setPixelSize(size);
                return CaptionFits(*control, font);
            });
            font.setPixelSize(fitted);
            control->setFont(font);
        }
    }
}

}  // namespace

void FitCaptions(const QList<QWidget*>& windows) {
    for (QWidget* window : windows) {
        // A group places its rows once it is asked for one.
        for (const TRadioGroup* group : window->findChildren<TRadioGroup*>()) group->Row(0);
    }
    if (LayoutCaptionsNeedFitting()) FitToStandIn(windows);
    FitToStyle(windows);
}

}  // namespace toolkit
