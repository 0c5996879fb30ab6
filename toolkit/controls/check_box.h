#pragma once

#include <QCheckBox>

namespace toolkit {

// A check box that answers to a click anywhere in its box. Qt's own answers only
// over the indicator and the caption's text, which leaves the box's right end dead
// when the caption is shorter than the box.
class TCheckBox final : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace toolkit
