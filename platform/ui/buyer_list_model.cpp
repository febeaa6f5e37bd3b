#include "platform/ui/buyer_list_model.h"

#include "platform/codepage/codepage.h"

namespace platform::ui {

BuyerListModel::BuyerListModel(QObject* parent) : QAbstractTableModel(parent) {}

void BuyerListModel::SetColumnTitles(const QStringList& titles) {
  const auto old_count = static_cast<int>(titles_.size());
  const auto new_count = static_cast<int>(titles.size());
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
  if (new_count > 0) emit headerDataChanged(Qt::Horizontal, 0, new_count - 1);
}

void BuyerListModel::Clear() {
  if (rows_.empty()) return;
  beginRemoveRows(QModelIndex(), 0, static_cast<int>(rows_.size()) - 1);
  rows_.clear();
  endRemoveRows();
}

std::size_t BuyerListModel::Append() {
  const std::size_t row = rows_.size();
  beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
  rows_.emplace_back();
  endInsertRows();
  return row;
}

void BuyerListModel::SetCaption(std::size_t row, std::string caption) {
  rows_.at(row).caption = std::move(caption);
  CellChanged(row, 0);
}

void BuyerListModel::AddSubItem(std::size_t row, std::string text) {
  std::vector<std::string>& sub_items = rows_.at(row).sub_items;
  sub_items.push_back(std::move(text));
  CellChanged(row, sub_items.size());
}

std::size_t BuyerListModel::Count() const { return rows_.size(); }

const ports::BuyerRow& BuyerListModel::Row(std::size_t index) const { return rows_.at(index); }

int BuyerListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BuyerListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant BuyerListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (row >= rows_.size() || index.column() >= columnCount()) return {};

  const ports::BuyerRow& buyer = rows_[row];
  const std::string* text = &buyer.caption;
  if (index.column() > 0) {
    const auto sub_item = static_cast<std::size_t>(index.column() - 1);
    if (sub_item >= buyer.sub_items.size()) return QString();
    text = &buyer.sub_items[sub_item];
  }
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
  if (row >= rows_.size()) return false;
  rows_[row].caption = codepage::Narrow(value.toString().toStdU16String());
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

void BuyerListModel::CellChanged(std::size_t row, std::size_t column) {
  if (column >= static_cast<std::size_t>(titles_.size())) return;
  const QModelIndex cell = index(static_cast<int>(row), static_cast<int>(column));
  emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

}  // namespace platform::ui
