#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

class QRadioButton;

namespace toolkit {

// A choice group: an etched frame with its caption over the top edge and one
// radio row per item in a single column. ItemIndex is the selected row, -1 for
// none; the rows are the group's own state, so nothing outside reacts to them.
//
// Only the selected row is a tab stop, so Tab reaches a group at its choice and
// passes over a group with nothing chosen; the arrow keys move the choice round
// the rows. Items and Caption are meant to be set from a layout.
class TRadioGroup final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
public:
    // How far in from the group's left edge its caption starts.
    static constexpr int kCaptionLeft = 8;
    // The etched frame's two outlines, a pixel each, take the group's last columns.
    static constexpr int kFrameWidth = 2;

    explicit TRadioGroup(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    QStringList Items() const { return items_; }
    // Replaces the rows; the selection is cleared.
    void SetItems(const QStringList& items);

    int ItemIndex() const { return itemIndex_; }
    // Checks that row and unchecks the others; a value outside -1 to the last row is
    // clamped into that range. Where the window's focus is on a row, it moves to the
    // newly chosen one.
    void SetItemIndex(int index);

    // The radio button of a row, or null outside the rows.
    QRadioButton* Row(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class RadioRow;
    // The row beside `from`, round the ends, becomes the choice and takes the focus.
    void MoveChoice(int from, int step);
    int TextHeight() const;
    void ArrangeRows();
    void PutRowsAfterGroupInTabOrder();
    void UpdateTabStops();

    QString caption_;
    QStringList items_;
    std::vector<QRadioButton*> rows_;
    int itemIndex_ = -1;
    bool rowsPlaced_ = true;
};

}  // namespace toolkit
