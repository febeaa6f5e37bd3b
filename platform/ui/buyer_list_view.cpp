#include "platform/ui/buyer_list_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "platform/ui/buyer_list_model.h"
#include "platform/ui/row_scroll_bar.h"

namespace platform::ui {
namespace {

constexpr int kRowHeight = 18;

}  // namespace

// The hidden row header. Its rows all have the same fixed height, so an
// insertion needs nothing of it but the new sections, which the view adds.
// The header's own handling of an insertion is not connected: besides the
// sections, it only schedules a resize pass, which finds nothing to resize
// but would cost every page a second pass of the event loop.
class BuyerListView::RowHeader : public QHeaderView {
 public:
  explicit RowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

  void setModel(QAbstractItemModel* model) override {
    QHeaderView::setModel(model);
    if (model != nullptr) {
      disconnect(model, SIGNAL(rowsInserted(QModelIndex, int, int)), this,
                 SLOT(sectionsInserted(QModelIndex, int, int)));
    }
  }

  // Gives the header one section for each row of the model; rows are only
  // ever appended, so the new sections are the last ones.
  void AddSections() { initializeSections(); }
};

BuyerListView::BuyerListView(QWidget* parent)
    : QTableView(parent), model_(new BuyerListModel(this)), row_header_(new RowHeader(this)) {
  setVerticalHeader(row_header_);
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
  // The header is part of the list: a right-click on it asks for the list's
  // pop-up menu too.
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
          &BuyerListView::ForwardHeaderMenuRequest);
  // The skin's scroll bar paints every pixel of its own; knowing that, a
  // change of its range repaints the bar alone, not the window behind it.
  setVerticalScrollBar(new RowScrollBar(Qt::Vertical, this));
  verticalScrollBar()->installEventFilter(this);
}

ports::BuyerList& BuyerListView::Items() { return *model_; }

const ports::BuyerList& BuyerListView::Items() const { return *model_; }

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

void BuyerListView::initViewItemOption(QStyleOptionViewItem* option) const {
  QTableView::initViewItemOption(option);
  if (hasFocus()) return;
  // Without the focus, the selected row is drawn in the colours of any other
  // row, as a list view does that is not told to show its selection always.
  option->palette.setBrush(QPalette::Highlight, option->palette.base());
  option->palette.setBrush(QPalette::HighlightedText, option->palette.text());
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
      // The bar is shown and stays shown, so the scroll area's re-layout that
      // a change of range queues would move nothing; without the signal, a
      // page posts no event and wakes no event loop for it.
      const QSignalBlocker quiet(bar);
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
  // Polishing for a style sheet resets the attribute, so it is set again
  // after the first polish and after every change of style.
  const bool polished = event->type() == QEvent::Polish || event->type() == QEvent::StyleChange;
  if (watched == verticalScrollBar() && polished) {
    verticalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
  }
  return QTableView::eventFilter(watched, event);
}

void BuyerListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  // Every row is kRowHeight high, so where row `start` lies follows from its
  // number: asking the header would lay out every section again for each row.
  const int top = start * kRowHeight - verticalHeader()->offset();
  const bool out_of_sight = start > 0 && isVisible() && top >= viewport()->height();
  if (out_of_sight && pending_layout_ != PendingLayout::kFull) {
    pending_layout_ = PendingLayout::kAppendedOutOfSight;
    appended_rows_ += end - start + 1;
    {
      // The header's new count would only schedule a layout from a timer.
      const QSignalBlocker quiet(row_header_);
      row_header_->AddSections();
    }
    // Rows appended out of sight only move the end of the scroll range, so
    // they are laid out now: the pending-message step after the page then
    // finds nothing left and needs a single pass of the event loop.
    doItemsLayout();
  } else {
    pending_layout_ = PendingLayout::kFull;
    row_header_->AddSections();
  }
  QTableView::rowsInserted(parent, start, end);
}

void BuyerListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  pending_layout_ = PendingLayout::kFull;
  QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void BuyerListView::ForwardHeaderMenuRequest(const QPoint& at) {
  if (contextMenuPolicy() != Qt::CustomContextMenu) return;
  const QPoint global = horizontalHeader()->viewport()->mapToGlobal(at);
  emit customContextMenuRequested(viewport()->mapFromGlobal(global));
}

void BuyerListView::ApplyColumnWidths() {
  const int count = std::min(static_cast<int>(column_widths_.size()), model_->columnCount());
  for (int column = 0; column < count; ++column) {
    bool ok = false;
    const int width = column_widths_[column].toInt(&ok);
    if (ok && width >= 0) setColumnWidth(column, width);
  }
}

}  // namespace platform::ui
