/*
 * Draws a push button at the right end of the value cell in the view's current row and reports a
 * left-button release on it through buttonClicked. Painting and hit testing both go by ShowsButton
 * and ButtonRect, so the area that reacts is the area drawn. There is no button widget behind it:
 * the style paints the look, and the view passes the mouse events to the delegate.
 */
#include "ui/ValueButtonDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "ui/TargetGridModel.h"

namespace paramorph {

ValueButtonDelegate::ValueButtonDelegate(QAbstractItemView* view, TargetGridModel* model)
    : QStyledItemDelegate(view), view_(view), model_(model) {}

QRect ValueButtonDelegate::ButtonRect(const QRect& cell) {
    // QRect::right() is the last pixel column inside the rectangle, hence the + 1. A cell at x 0,
    // 100 wide and 24 high, has right() 99 and gets a button from x 82 to 99 that starts 3 pixels
    // below its top.
    const int side = qMin(cell.height(), 18);
    return QRect(cell.right() - side + 1, cell.top() + (cell.height() - side) / 2, side, side);
}

bool ValueButtonDelegate::ShowsButton(const QModelIndex& index) const {
    // The current cell may lie in another column of the row; the button shows all the same.
    return model_->TargetEditing() && index.column() == TargetGridModel::ColumnValue &&
           view_->currentIndex().isValid() && view_->currentIndex().row() == index.row();
}

void ValueButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (!ShowsButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The text stops before the button (and ends in "…" there when it is too long).
    QStyleOptionViewItem textOption(option);
    textOption.rect.setRight(ButtonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, textOption, index);
    QStyleOptionButton button;
    button.rect = ButtonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle* style = view_->style() ? view_->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, view_);
}

bool ValueButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    // The view makes the pressed row current before it hands the release to the delegate.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && ShowsButton(index) &&
            ButtonRect(option.rect).contains(mouse->position().toPoint())) {
            emit buttonClicked(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace paramorph
