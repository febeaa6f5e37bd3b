/*
 * Paints list cells through the standard delegate and changes only whether a cell is drawn as
 * selected.
 */
#include "ui/selection_mark_delegate.h"

namespace ui {

SelectionMarkDelegate::SelectionMarkDelegate(QWidget* view)
    : QStyledItemDelegate(view), view_(view) {}

void SelectionMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  QStyleOptionViewItem marked = option;
  // Only column 0 keeps the selected state, and only while the view holds focus.
  if (index.column() != 0 || !view_->hasFocus()) marked.state &= ~QStyle::State_Selected;
  QStyledItemDelegate::paint(painter, marked, index);
}

}  // namespace ui
