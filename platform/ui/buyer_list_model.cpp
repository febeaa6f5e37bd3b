/*
 * Keeps the buyer rows for the list view as 8-bit texts in a BlockList of entries, and hands the
 * views widened, shortened copies of them. announced_ counts the rows the views have been told of.
 * rowCount reports only those, so rows appended between BeginAppending and EndAppending stay
 * hidden until EndAppending sends one insertion for all of them. Each entry builds its shown texts
 * for every column on first display. A cell change, a title change or an edit drops them again.
 * Clear keeps the blocks and empties each entry through Forget.
 */
#include "platform/ui/buyer_list_model.h"

#include <algorithm>

#include "platform/codepage/codepage.h"

namespace platform::ui {
namespace {

// No code page this program reads has characters of more than this many bytes.
constexpr std::size_t kMaxCharacterBytes = 4;

// Stands for the cut-off end of a text too long to show.
constexpr char16_t kEllipsis = u'\u2026';

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

QString ShownCellText(std::string_view text) {
  constexpr auto kMax = static_cast<std::size_t>(BuyerListModel::kMaxShownCharacters);
  // Enough bytes for more than kMax whole characters even when the prefix
  // ends inside one; that broken last one lies past the cut.
  constexpr std::size_t kPrefixBytes = (kMax + 2) * kMaxCharacterBytes;
  // For example, with kMax 300 the prefix is 1208 bytes: a 5000-byte text is too long, and only
  // its first 1208 bytes are widened, which yields at least 302 characters before the cut.
  const bool too_long = text.size() > kPrefixBytes;
  std::u16string wide = codepage::Widen(too_long ? text.substr(0, kPrefixBytes) : text);
  // A text of at most 1208 bytes is widened whole, but it is still cut when it widens to more than
  // 300 UTF-16 units.
  if (!too_long && wide.size() <= kMax) return QString::fromStdU16String(wide);
  std::size_t kept = std::min(wide.size(), kMax);
  // When unit 300 is a high surrogate, 299 units stay, and the ellipsis makes 300.
  if (kept > 0 && IsHighSurrogate(wide[kept - 1])) --kept;  // keeps a pair whole
  wide.resize(kept);
  wide += kEllipsis;
  return QString::fromStdU16String(wide);
}

BuyerListModel::BuyerListModel(QObject* parent) : QAbstractTableModel(parent) {}

void BuyerListModel::SetColumnTitles(const QStringList& titles) {
  const auto old_count = static_cast<int>(titles_.size());
  const auto new_count = static_cast<int>(titles.size());
  // The count change is announced around the assignment, so the views see the old column count
  // before and the new one after.
  if (new_count > old_count) {
    beginInsertColumns(QModelIndex(), old_count, new_count - 1);
    titles_ = titles;
    endInsertColumns();
  } else if (new_count < old_count) {
    beginRemoveColumns(QModelIndex(), new_count, old_count - 1);
    titles_ = titles;
    endRemoveColumns();
  } else {
    titles_ = titles;
  }
  // What a row shows has one text per column.
  for (std::size_t row = 0; row < rows_.size(); ++row) rows_[row].shown.reset();
  if (new_count > 0) emit headerDataChanged(Qt::Horizontal, 0, new_count - 1);
}

void BuyerListModel::Clear() {
  // No announced row means the views hold nothing to remove, so no removal is signalled;
  // unannounced rows are still emptied.
  if (announced_ == 0) {
    rows_.Clear(Forget);
    return;
  }
  beginRemoveRows(QModelIndex(), 0, static_cast<int>(announced_) - 1);
  rows_.Clear(Forget);
  announced_ = 0;
  endRemoveRows();
}

std::size_t BuyerListModel::Append() {
  const std::size_t row = rows_.size();
  // While appending, the row is stored but announced_ stays, so rowCount and data do not see it
  // yet.
  if (appending_) {
    rows_.Append();
    return row;
  }
  beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
  rows_.Append();
  announced_ = rows_.size();
  endInsertRows();
  return row;
}

void BuyerListModel::SetCaption(std::size_t row, std::string caption) {
  rows_.at(row).row.caption = std::move(caption);
  CellChanged(row, 0);
}

void BuyerListModel::AddSubItem(std::size_t row, std::string text) {
  std::vector<std::string>& sub_items = rows_.at(row).row.sub_items;
  // A row has a sub-item for each column after the first.
  if (sub_items.capacity() == 0 && titles_.size() > 1) sub_items.reserve(titles_.size() - 1);
  sub_items.push_back(std::move(text));
  // Sub-item k is shown in column k, after the caption in column 0.
  CellChanged(row, sub_items.size());
}

std::size_t BuyerListModel::Count() const { return rows_.size(); }

const ports::BuyerRow& BuyerListModel::Row(std::size_t index) const { return rows_.at(index).row; }

void BuyerListModel::BeginAppending() { appending_ = true; }

void BuyerListModel::EndAppending() noexcept {
  appending_ = false;
  // For example, with 100 rows announced and 150 stored, rows 100 to 149 are inserted here; with
  // none appended, nothing is signalled.
  if (announced_ == rows_.size()) return;
  beginInsertRows(QModelIndex(), static_cast<int>(announced_), static_cast<int>(rows_.size()) - 1);
  announced_ = rows_.size();
  endInsertRows();
}

int BuyerListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(announced_);
}

int BuyerListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

const std::string* BuyerListModel::CellText(const ports::BuyerRow& row, int column) {
  if (column == 0) return &row.caption;
  const auto sub_item = static_cast<std::size_t>(column - 1);
  // A missing sub-item yields nullptr, which Shown turns into an empty text and data turns into an
  // empty edit text.
  return sub_item < row.sub_items.size() ? &row.sub_items[sub_item] : nullptr;
}

const QString& BuyerListModel::Shown(const Entry& entry, int column) const {
  // The texts of all columns are built together and reused until shown is reset; data has already
  // checked that the column is below columnCount.
  if (entry.shown == nullptr) {
    auto shown = std::make_unique<QStringList>();
    shown->reserve(columnCount());
    for (int cell = 0; cell < columnCount(); ++cell) {
      const std::string* text = CellText(entry.row, cell);
      shown->push_back(text != nullptr ? ShownCellText(*text) : QString());
    }
    entry.shown = std::move(shown);
  }
  return (*entry.shown)[column];
}

QVariant BuyerListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const auto row = static_cast<std::size_t>(index.row());
  // Rows stored but not yet announced answer with nothing, as if they were absent.
  if (row >= announced_ || index.column() >= columnCount()) return {};

  const Entry& entry = rows_[row];
  if (role == Qt::DisplayRole) return Shown(entry, index.column());
  // The editor starts from the whole text.
  const std::string* text = CellText(entry.row, index.column());
  if (text == nullptr) return QString();
  return QString::fromStdU16String(codepage::Widen(*text));
}

QVariant BuyerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= static_cast<int>(titles_.size())) return {};
  return titles_[section];
}

Qt::ItemFlags BuyerListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags item_flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  // Only the user id is edited in place; the other columns are read-only.
  if (index.column() == 0) item_flags |= Qt::ItemIsEditable;
  return item_flags;
}

bool BuyerListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || index.column() != 0) return false;
  const auto row = static_cast<std::size_t>(index.row());
  if (row >= announced_) return false;
  // The edited text is narrowed back to 8 bits, and the shown texts are dropped so they are
  // rebuilt from it.
  rows_[row].row.caption = codepage::Narrow(value.toString().toStdU16String());
  rows_[row].shown.reset();
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

void BuyerListModel::Forget(Entry& entry) {
  // Swapping with an empty string frees the caption's buffer, while clear() keeps the sub-items'
  // capacity for the next row.
  std::string().swap(entry.row.caption);
  entry.row.sub_items.clear();
  entry.shown.reset();
}

void BuyerListModel::CellChanged(std::size_t row, std::size_t column) {
  // Rows still being appended reach the views filled, and nothing has asked
  // what they show yet.
  if (row >= announced_) return;
  rows_[row].shown.reset();
  // The shown texts are already dropped, but a sub-item past the last column has no cell to
  // report.
  if (column >= static_cast<std::size_t>(titles_.size())) return;
  const QModelIndex cell = index(static_cast<int>(row), static_cast<int>(column));
  emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

}  // namespace platform::ui
