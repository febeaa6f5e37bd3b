#pragma once

#include <QStyledItemDelegate>

namespace ui {

// Draws the selected row of a list marked in its first column only, and only
// while the list has the focus, as a report-view list does.
class SelectionMarkDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit SelectionMarkDelegate(QWidget* view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  QWidget* view_;
};

}  // namespace ui
