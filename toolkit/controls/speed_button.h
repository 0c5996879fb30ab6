#pragma once

#include <QAbstractButton>
#include <QList>

namespace toolkit {

// A toggle button worked with the mouse only. Buttons with the same GroupIndex on
// one window form a group. In a group without AllowAllUp one button at most is
// latched down and a press always leaves the pressed button latched; with
// AllowAllUp (the pressed button's own) a press of the latched button releases it.
// Every press then emits clicked(), so its handler sees the new Down. A button in
// group 0 belongs to no group and never latches. The second click of a double
// click is a press of its own: QWidget hands the double-click event to
// mousePressEvent().
//
// Down is the latched state, kept as Qt's checked state; set it through SetDown,
// which keeps the group's rules. It is not Qt's `down` (isDown()), which only says
// that the mouse is holding the button at this moment.
class TSpeedButton final : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
public:
    // How far in from the button's edge the frame ends and the face begins.
    static constexpr int kFrameWidth = 2;

    explicit TSpeedButton(QWidget* parent = nullptr);

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int groupIndex);

    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allowAllUp) { allowAllUp_ = allowAllUp; }

    bool Down() const { return isChecked(); }
    // Follows the rules of a press but emits nothing: latching releases the group's
    // other button, and the latched button of a group without AllowAllUp stays down.
    void SetDown(bool down);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Called by QAbstractButton for each press, before clicked() is emitted.
    void nextCheckState() override;

private:
    void Latch();
    void Release();
    QList<TSpeedButton*> GroupPeers() const;

    int groupIndex_ = 0;
    bool allowAllUp_ = false;
};

}  // namespace toolkit
