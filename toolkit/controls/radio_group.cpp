#include "toolkit/controls/radio_group.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QtMath>
#include <algorithm>

#include "scene/colour.h"
#include "toolkit/desktop/fonts.h"
#include "toolkit/drawing/system_colours.h"

namespace toolkit {

namespace {

constexpr int kRowLeft = 8;
// The rows leave this much of the group's width free, the frame's share on both sides.
constexpr int kRowWidthInset = 10;
// Below the caption line the frame keeps this much of the group's height for itself.
constexpr int kFrameHeightInset = 5;
constexpr int kCaptionFlags =
    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;

}  // namespace

// A row of the group. The group alone decides which row is checked, so a click on
// the chosen row keeps it chosen and the arrow keys go round the group's rows.
class TRadioGroup::RadioRow final : public QRadioButton {
public:
    RadioRow(const QString& text, int index, TRadioGroup* group)
        : QRadioButton(text, group), index_(index), group_(group) {
        setAutoExclusive(false);
    }

protected:
    void nextCheckState() override { group_->SetItemIndex(index_); }

    // The whole row box answers, not only the indicator and the caption's text.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
                group_->MoveChoice(index_, -1);
                break;
            case Qt::Key_Down:
            case Qt::Key_Right:
                group_->MoveChoice(index_, +1);
                break;
            default:
                QRadioButton::keyPressEvent(event);
        }
    }

private:
    int index_;
    TRadioGroup* group_;
};

TRadioGroup::TRadioGroup(QWidget* parent) : QWidget(parent) {}

void TRadioGroup::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void TRadioGroup::SetItems(const QStringList& items) {
    for (QRadioButton* row : rows_) delete row;
    rows_.clear();
    items_ = items;
    itemIndex_ = -1;

    for (int i = 0; i < items_.size(); ++i) rows_.push_back(new RadioRow(items_[i], i, this));
    PutRowsAfterGroupInTabOrder();
    UpdateTabStops();
    // A layout sets the items before it gives the window its font, and the rows'
    // places depend on the font's line height: measured now, that line would cost Qt
    // loading a font nothing draws with. So the rows are placed once the font is
    // known, when it changes, when the group is resized or shown, or when a row is
    // asked for. Until then each has a size all the same: a row shown without one
    // would first be sized to fit its text, measured for nothing.
    rowsPlaced_ = false;
    for (QRadioButton* row : rows_) row->setGeometry(kRowLeft, 0, 0, 0);
    if (isVisible()) ArrangeRows();
    for (QRadioButton* row : rows_) row->show();
}

void TRadioGroup::SetItemIndex(int index) {
    // The window's focus, whether it is shown, active or not: a dialog loads its
    // choices as it is shown, before it has the focus back.
    QWidget* const focus = window()->focusWidget();
    const bool focusOnARow = std::find(rows_.begin(), rows_.end(), focus) != rows_.end();
    itemIndex_ = std::clamp(index, -1, static_cast<int>(rows_.size()) - 1);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->setChecked(static_cast<int>(i) == itemIndex_);
    }
    UpdateTabStops();
    // The group is one control, focused on its choice: left on a row no longer
    // chosen, the focus would have Space choose that row instead.
    if (focusOnARow && itemIndex_ >= 0) rows_[static_cast<std::size_t>(itemIndex_)]->setFocus();
}

QRadioButton* TRadioGroup::Row(int index) const {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
    // Placing the rows changes only the rows, never what the group shows of itself.
    if (!rowsPlaced_) const_cast<TRadioGroup*>(this)->ArrangeRows();
    return rows_[static_cast<std::size_t>(index)];
}

void TRadioGroup::MoveChoice(int from, int step) {
    const int count = static_cast<int>(rows_.size());
    QRadioButton* next = rows_[static_cast<std::size_t>(((from + step) % count + count) % count)];
    // Focused first, so that the focus comes by the key's own reason.
    next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    next->click();
}

// The pixel rows one line of the group's font takes, as the layout counts text
// height: its ascent and its descent, each up to a whole pixel. The gap between lines
// is left out: the layout counts none, and Qt reports it differently from one release
// to the next for the same font (Qt 6.8 gives Liberation Sans none). A layout sets the
// items before it has renamed the window's family to its installed stand-in; measured
// by the layout's own name, the first line would cost Qt a search of the whole font
// configuration.
int TRadioGroup::TextHeight() const {
    const QFontMetricsF metrics(WithInstalledFamily(font()));
    return qCeil(metrics.ascent()) + qCeil(metrics.descent());
}

// The rows share the height below the caption line evenly; what does not divide goes
// half above them.
void TRadioGroup::ArrangeRows() {
    rowsPlaced_ = true;
    if (rows_.empty()) return;
    const int count = static_cast<int>(rows_.size());
    const int textHeight = TextHeight();
    const int space = std::max(0, height() - textHeight - kFrameHeightInset);
    const int rowHeight = space / count;
    const int top = textHeight + 1 + space % count / 2;
    const int rowWidth = std::max(0, width() - kRowWidthInset);
    for (int i = 0; i < count; ++i) {
        rows_[static_cast<std::size_t>(i)]->setGeometry(kRowLeft, top + i * rowHeight, rowWidth,
                                                        rowHeight);
    }
}

// New widgets join the end of the window's tab chain, but the rows belong right after
// the group, however late the items are set. Qt orders only widgets that take the
// focus, so the group takes it just while its rows are put in order.
void TRadioGroup::PutRowsAfterGroupInTabOrder() {
    const Qt::FocusPolicy own = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget* previous = this;
    for (QRadioButton* row : rows_) {
        QWidget::setTabOrder(previous, row);
        previous = row;
    }
    setFocusPolicy(own);
}

// Only the chosen row is a tab stop; a click still focuses any row.
void TRadioGroup::UpdateTabStops() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->setFocusPolicy(static_cast<int>(i) == itemIndex_ ? Qt::StrongFocus
                                                                   : Qt::ClickFocus);
    }
}

void TRadioGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int textHeight = TextHeight();
    // The frame's top edge runs through the middle of the caption line.
    const int top = textHeight / 2 - 1;
    const int w = width();
    const int h = height();

    // Etched: a highlight outline one pixel right of and below a shadow outline.
    painter.setPen(ToQColor(scene::clBtnHighlight, palette()));
    painter.drawRect(1, top + 1, w - kFrameWidth, h - top - kFrameWidth);
    painter.setPen(ToQColor(scene::clBtnShadow, palette()));
    painter.drawRect(0, top, w - kFrameWidth, h - top - kFrameWidth);

    if (caption_.isEmpty()) return;
    const QRect captionBox(kCaptionLeft, 0,
                           QFontMetrics(font()).size(kCaptionFlags, caption_).width(), textHeight);
    painter.fillRect(captionBox, palette().window());
    painter.setPen(ToQColor(scene::clWindowText, palette()));
    painter.drawText(captionBox, kCaptionFlags, caption_);
}

void TRadioGroup::showEvent(QShowEvent* event) {
    if (!rowsPlaced_) ArrangeRows();
    QWidget::showEvent(event);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    ArrangeRows();
    QWidget::resizeEvent(event);
}

void TRadioGroup::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        ArrangeRows();
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace toolkit
