#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace paramorph {

class TargetGridModel;

// Paints the edit button into the value cell of the target grid's current row while
// editing is on, and reports a click on it. The cells themselves are never edited in place.
class ValueButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ValueButtonDelegate(QAbstractItemView* view, TargetGridModel* model);

    // The button's rectangle inside a value cell.
    static QRect ButtonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

signals:
    // The button of the value cell in `row` was clicked.
    void buttonClicked(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool ShowsButton(const QModelIndex& index) const;

    QAbstractItemView* view_;
    TargetGridModel* model_;
};

}  // namespace paramorph
