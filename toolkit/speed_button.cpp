#include "speed_button.h"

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

}  // namespace

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::SetGroupIndex(int groupIndex) {
    if (groupIndex == groupIndex_) return;
    groupIndex_ = groupIndex;
    if (!down_) return;
    if (groupIndex_ == 0) {
        down_ = false;
        update();
    } else {
        Latch();
    }
}

void TSpeedButton::SetDown(bool down) {
    if (down == down_) return;
    if (down) {
        Latch();
    } else {
        Release();
    }
}

void TSpeedButton::nextCheckState() {
    if (!down_) {
        Latch();
    } else {
        Release();
    }
}

void TSpeedButton::Latch() {
    if (groupIndex_ == 0) return;
    for (TSpeedButton* peer : GroupPeers()) {
        if (peer->down_) {
            peer->down_ = false;
            peer->update();
        }
    }
    down_ = true;
    update();
}

void TSpeedButton::Release() {
    if (!allowAllUp_) return;
    down_ = false;
    update();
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
    const bool sunken = held || down_;

    QStyleOptionButton option;
    option.initFrom(this);
    option.state &= ~QStyle::State_HasFocus;
    option.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    if (down_) option.state |= QStyle::State_On;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

    if (down_ && !held) {
        painter.fillRect(rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth),
                         LatchedFaceBrush(palette()));
    }

    const QRect captionBox = sunken ? rect().translated(1, 1) : rect();
    style()->drawItemText(&painter, captionBox, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), QPalette::ButtonText);
}

}  // namespace toolkit
