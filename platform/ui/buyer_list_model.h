#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>
#include <string_view>

#include "platform/ports/buyer_list.h"
#include "platform/ui/block_list.h"

namespace platform::ui {

// The rows of the buyer list, kept as 8-bit texts: the caption in the first
// column, the sub-items in the columns after it. The view sees them widened,
// each row once, and a text longer than kMaxShownCharacters cut there with an
// ellipsis; the row itself keeps every byte, and an edit of the first column
// starts from the whole text and is narrowed back into the caption.
class BuyerListModel : public QAbstractTableModel, public ports::BuyerList {
  Q_OBJECT

 public:
  // The most characters a cell shows: a column is never that wide, and laying
  // out a text of millions of characters would hold the window for seconds.
  static constexpr int kMaxShownCharacters = 300;

  explicit BuyerListModel(QObject* parent = nullptr);

  // The column titles; their number is the number of columns.
  void SetColumnTitles(const QStringList& titles);
  const QStringList& column_titles() const { return titles_; }

  // ports::BuyerList. A row index at or past Count() throws
  // std::out_of_range. Rows appended between BeginAppending and EndAppending
  // reach the views in one insertion at EndAppending, filled.
  void Clear() override;
  std::size_t Append() override;
  void SetCaption(std::size_t row, std::string caption) override;
  void AddSubItem(std::size_t row, std::string text) override;
  std::size_t Count() const override;
  const ports::BuyerRow& Row(std::size_t index) const override;
  void BeginAppending() override;
  void EndAppending() noexcept override;

  // QAbstractTableModel.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  // One row and, once a view has asked for it, the texts its cells show.
  // Most rows of a long list are never shown, so those texts live apart.
  struct Entry {
    ports::BuyerRow row;
    mutable std::unique_ptr<QStringList> shown;  // null until asked; one text per cell
  };

  // Returns the 8-bit text of the cell, or nullptr for a sub-item the row
  // does not have.
  static const std::string* CellText(const ports::BuyerRow& row, int column);
  // Returns what the cell at the row shows.
  const QString& Shown(const Entry& entry, int column) const;
  // Tells the views that one cell changed, and forgets what it showed; a
  // sub-item past the last column shows nowhere.
  void CellChanged(std::size_t row, std::size_t column);

  // Empties a row for the next one put in its place: it keeps no text, only
  // the small buffer of its sub-items.
  static void Forget(Entry& entry);

  BlockList<Entry> rows_;
  std::size_t announced_ = 0;  // rows the views know of: all but those still being appended
  bool appending_ = false;
  QStringList titles_;
};

// Returns the text a cell shows for the 8-bit text: widened, and cut after
// kMaxShownCharacters with an ellipsis when it is longer. Only the part shown
// is widened.
QString ShownCellText(std::string_view text);

}  // namespace platform::ui
