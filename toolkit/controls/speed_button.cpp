#include "toolkit/controls/speed_button.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace toolkit {

namespace {

// The face of a latched button: button face and button highlight alternating pixel
// by pixel, highlight where column and row have the same parity. The brush tiles
// from the button's own corner, so the pattern keeps its place on every button.
QBrush LatchedFaceBrush(const QPalette& palette) {
    constexpr int kTile = 8;
    QImage tile(kTile, kTile, QImage::Format_RGB32);
    const QRgb face = palette.color(QPalette::Button).rgb();
    const QRgb highlight = palette.color(QPalette::Light).rgb();
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) tile.setPixel(x, y, (x % 2 == y % 2) ? highlight : face);
    }
    return QBrush(tile);
}

// A classic sunken edge just inside the style's outline: button shadow along the top
// and the left, button highlight along the bottom and the right. The style's own
// sunken panel differs from its raised one by a few levels of shading, which under a
// latched checkerboard face is all but invisible.
void DrawSunkenEdge(QPainter& painter, const QRect& edge, const QPalette& palette) {
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor highlight = palette.color(QPalette::Light);
    painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), shadow);
    painter.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), shadow);
    painter.fillRect(QRect(edge.left() + 1, edge.bottom(), edge.width() - 1, 1), highlight);
    painter.fillRect(QRect(edge.right(), edge.top() + 1, 1, edge.height() - 2), highlight);
}

}  // namespace

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Down is kept as Qt's checked state, which Qt's accessible button reports, with
    // an event at each change, so that a screen reader says "pressed".
    setCheckable(true);
}

void TSpeedButton::SetGroupIndex(int groupIndex) {
    if (groupIndex == groupIndex_) return;
    groupIndex_ = groupIndex;
    if (!Down()) return;
    if (groupIndex_ == 0) {
        setChecked(false);
    } else {
        Latch();
    }
}

void TSpeedButton::SetDown(bool down) {
    if (down == Down()) return;
    if (down) {
        Latch();
    } else {
        Release();
    }
}

void TSpeedButton::nextCheckState() {
    if (!Down()) {
        Latch();
    } else {
        Release();
    }
}

void TSpeedButton::Latch() {
    if (groupIndex_ == 0) return;
    for (TSpeedButton* peer : GroupPeers()) {
        if (peer->Down()) peer->setChecked(false);
    }
    setChecked(true);
}

void TSpeedButton::Release() {
    if (!allowAllUp_) return;
    setChecked(false);
}

QList<TSpeedButton*> TSpeedButton::GroupPeers() const {
    QList<TSpeedButton*> peers;
    for (TSpeedButton* button : window()->findChildren<TSpeedButton*>()) {
        if (button != this && button->groupIndex_ == groupIndex_) peers.append(button);
    }
    return peers;
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // While the mouse holds the button it looks pushed in, without the latched face.
    const bool held = isDown();
    const bool sunken = held || Down();

    QStyleOptionButton option;
    option.initFrom(this);
    option.state &= ~QStyle::State_HasFocus;
    option.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    if (Down()) option.state |= QStyle::State_On;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

    if (sunken) DrawSunkenEdge(painter, rect().adjusted(1, 1, -1, -1), palette());
    if (Down() && !held) {
        painter.fillRect(rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth),
                         LatchedFaceBrush(palette()));
    }

    const QRect captionBox = sunken ? rect().translated(1, 1) : rect();
    style()->drawItemText(&painter, captionBox, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), QPalette::ButtonText);
}

}  // namespace toolkit
