#include "ui/buyer_list_view.h"

#include <QHeaderView>
#include <algorithm>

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

void BuyerListView::ApplyColumnWidths() {
  const int count = std::min(static_cast<int>(column_widths_.size()), model_->columnCount());
  for (int column = 0; column < count; ++column) {
    bool ok = false;
    const int width = column_widths_[column].toInt(&ok);
    if (ok && width >= 0) setColumnWidth(column, width);
  }
}

}  // namespace ui
