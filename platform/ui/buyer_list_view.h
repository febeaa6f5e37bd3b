#pragma once

#include <QStringList>
#include <QTableView>

#include "platform/ports/buyer_list.h"

namespace platform::ui {

class BuyerListModel;

// The buyer list in report view: column headers, one row per buyer, single
// selection marked in the first column, no sorting, and in-place editing of
// the first column only (a click on the selected caption, or F2). The mark of
// the selected row shows only while the list has the focus. A right-click on
// the column header asks for the list's context menu, in the viewport's
// coordinates, as a right-click among the rows does. The column titles and
// widths are set from the form description.
class BuyerListView : public QTableView {
  Q_OBJECT
  Q_PROPERTY(QStringList columnTitles READ ColumnTitles WRITE SetColumnTitles)
  Q_PROPERTY(QStringList columnWidths READ ColumnWidths WRITE SetColumnWidths)

 public:
  explicit BuyerListView(QWidget* parent = nullptr);

  // The rows, as the run fills them and the export reads them.
  ports::BuyerList& Items();
  const ports::BuyerList& Items() const;

  QStringList ColumnTitles() const;
  void SetColumnTitles(const QStringList& titles);
  // Widths in pixels, as decimal texts, column by column.
  QStringList ColumnWidths() const;
  void SetColumnWidths(const QStringList& widths);

  // Lays out the rows. When the only change since the last layout is rows
  // appended below the visible area, only the scroll bars change: the cells
  // in sight are not repainted.
  void doItemsLayout() override;

 protected:
  // A row is chosen as a whole and marked in its first column only: the
  // current index and the selection both stay in that column.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void initViewItemOption(QStyleOptionViewItem* option) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

 private:
  class RowHeader;
  // What changed since the last layout.
  enum class PendingLayout { kNone, kAppendedOutOfSight, kFull };

  void ApplyColumnWidths();
  // Passes the header's context-menu request on as the list's own.
  void ForwardHeaderMenuRequest(const QPoint& at);

  BuyerListModel* model_;
  RowHeader* row_header_;
  PendingLayout pending_layout_ = PendingLayout::kNone;
  int appended_rows_ = 0;  // rows appended out of sight since the last layout
  QStringList column_widths_;
};

}  // namespace platform::ui
