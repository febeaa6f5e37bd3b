#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "platform/ports/buyer_list.h"

namespace platform::ui {

// The rows of the buyer list, kept as 8-bit texts: the caption in the first
// column, the sub-items in the columns after it. The view sees them widened;
// an edit of the first column is narrowed back into the caption.
class BuyerListModel : public QAbstractTableModel, public ports::BuyerList {
  Q_OBJECT

 public:
  explicit BuyerListModel(QObject* parent = nullptr);

  // The column titles; their number is the number of columns.
  void SetColumnTitles(const QStringList& titles);
  const QStringList& column_titles() const { return titles_; }

  // ports::BuyerList. A row index at or past Count() throws
  // std::out_of_range.
  void Clear() override;
  std::size_t Append() override;
  void SetCaption(std::size_t row, std::string caption) override;
  void AddSubItem(std::size_t row, std::string text) override;
  std::size_t Count() const override;
  const ports::BuyerRow& Row(std::size_t index) const override;

  // QAbstractTableModel.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  // Tells the views that one cell changed; a sub-item past the last column
  // shows nowhere.
  void CellChanged(std::size_t row, std::size_t column);

  std::vector<ports::BuyerRow> rows_;
  QStringList titles_;
};

}  // namespace platform::ui
