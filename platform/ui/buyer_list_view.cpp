#include "ui/buyer_list_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "ui/buyer_list_model.h"

namespace ui {
namespace {

constexpr int kRowHeight = 18;

}  // namespace

BuyerListView::BuyerListView(QWidget* parent)
    : QTableView(parent), model_(new BuyerListModel(this)) {
  setModel(model_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setSortingEnabled(false);
  setWordWrap(false);
  // Tab leaves the list for the next control instead of walking its cells.
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  // The headers can be clicked, but a click neither sorts nor selects.
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setSortIndicatorShown(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setStretchLastSection(false);
  // The skin's scroll bar paints every pixel of its own; knowing that, a
  // change of its range repaints the bar alone, not the window behind it.
  verticalScrollBar()->installEventFilter(this);
}

collector::BuyerList& BuyerListView::Items() { return *model_; }

const collector::BuyerList& BuyerListView::Items() const { return *model_; }

QStringList BuyerListView::ColumnTitles() const { return model_->column_titles(); }

void BuyerListView::SetColumnTitles(const QStringList& titles) {
  model_->SetColumnTitles(titles);
  // The widths may have come first, before there were columns to size.
  ApplyColumnWidths();
}

QStringList BuyerListView::ColumnWidths() const { return column_widths_; }

void BuyerListView::SetColumnWidths(const QStringList& widths) {
  column_widths_ = widths;
  ApplyColumnWidths();
}

void BuyerListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (current.isValid() && current.column() != 0) {
    setCurrentIndex(current.siblingAtColumn(0));
    return;
  }
  QTableView::currentChanged(current, previous);
}

void BuyerListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  const int row = rowAt(rect.normalized().top());
  if (row < 0) {
    QTableView::setSelection(rect, command);
    return;
  }
  const QModelIndex first = model_->index(row, 0);
  selectionModel()->select(first, command);
}

void BuyerListView::doItemsLayout() {
  const PendingLayout pending = std::exchange(pending_layout_, PendingLayout::kNone);
  if (pending == PendingLayout::kAppendedOutOfSight) {
    // A collection appends page after page below a full list; repainting
    // every visible cell each time would cost more than the downloads.
    // Every row has the same fixed height, so with the bar already shown each
    // appended row moves the end of the scroll range by one row.
    QScrollBar* bar = verticalScrollBar();
    const int per_row = verticalScrollMode() == ScrollPerItem ? 1 : kRowHeight;
    if (bar->isVisible()) {
      bar->setMaximum(bar->maximum() + appended_rows_ * per_row);
    } else {
      updateGeometries();
    }
    appended_rows_ = 0;
    return;
  }
  appended_rows_ = 0;
  QTableView::doItemsLayout();
}

bool BuyerListView::eventFilter(QObject* watched, QEvent* event) {
  // A style sheet's polish resets the attribute, so it is set after each one.
  if (watched == verticalScrollBar() && event->type() == QEvent::Polish) {
    verticalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
  }
  return QTableView::eventFilter(watched, event);
}

void BuyerListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QTableView::rowsInserted(parent, start, end);
  // The rows in front of `start` are laid out already; the new ones are out
  // of sight when those reach past the bottom of the viewport.
  const bool out_of_sight =
      start > 0 && isVisible() &&
      rowViewportPosition(start - 1) + rowHeight(start - 1) >= viewport()->height();
  if (out_of_sight && pending_layout_ != PendingLayout::kFull) {
    pending_layout_ = PendingLayout::kAppendedOutOfSight;
    appended_rows_ += end - start + 1;
  } else {
    pending_layout_ = PendingLayout::kFull;
  }
}

void BuyerListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  pending_layout_ = PendingLayout::kFull;
  QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void BuyerListView::ApplyColumnWidths() {
  const int count = std::min(static_cast<int>(column_widths_.size()), model_->columnCount());
  for (int column = 0; column < count; ++column) {
    bool ok = false;
    const int width = column_widths_[column].toInt(&ok);
    if (ok && width >= 0) setColumnWidth(column, width);
  }
}

}  // namespace ui
