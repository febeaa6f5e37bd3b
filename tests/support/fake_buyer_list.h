#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ports/buyer_list.h"
#include "tests/support/review_page_bodies.h"

// In the rows' own namespace, so that gtest's comparisons find them.
namespace platform::ports {

// Rows are equal when caption and sub-items are, byte for byte.
inline bool operator==(const BuyerRow& left, const BuyerRow& right) {
  return left.caption == right.caption && left.sub_items == right.sub_items;
}

// Shows a row in test failures as caption and sub-items between "|".
inline void PrintTo(const BuyerRow& row, std::ostream* out) {
  *out << '"' << row.caption;
  for (const std::string& sub_item : row.sub_items) *out << '|' << sub_item;
  *out << "\" (" << row.sub_items.size() << " sub-items)";
}

}  // namespace platform::ports

namespace tests::support {

// The buyer list as a plain vector of rows.
class FakeBuyerList : public platform::ports::BuyerList {
 public:
  FakeBuyerList() = default;
  explicit FakeBuyerList(std::vector<platform::ports::BuyerRow> rows) : rows_(std::move(rows)) {}

  void Clear() override { rows_.clear(); }
  std::size_t Append() override {
    rows_.emplace_back();
    return rows_.size() - 1;
  }
  void SetCaption(std::size_t row, std::string caption) override {
    rows_.at(row).caption = std::move(caption);
  }
  void AddSubItem(std::size_t row, std::string text) override {
    rows_.at(row).sub_items.push_back(std::move(text));
  }
  std::size_t Count() const override { return rows_.size(); }
  const platform::ports::BuyerRow& Row(std::size_t index) const override { return rows_.at(index); }

  // Returns every row, in order.
  const std::vector<platform::ports::BuyerRow>& rows() const { return rows_; }
  // Returns the row as the list would hold it after the run set it.
  static platform::ports::BuyerRow Full(std::string id, std::string nick, std::string rank) {
    return platform::ports::BuyerRow{std::move(id), {std::move(nick), std::move(rank)}};
  }

 private:
  std::vector<platform::ports::BuyerRow> rows_;
};

// Returns the rows a run makes of the comments, in order.
inline std::vector<platform::ports::BuyerRow> RowsOf(const std::vector<FakeComment>& comments) {
  std::vector<platform::ports::BuyerRow> rows;
  for (const FakeComment& comment : comments) {
    rows.push_back(FakeBuyerList::Full(comment.user_id, comment.nick, comment.rank));
  }
  return rows;
}

// Returns the rows of `first` followed by those of `second`.
inline std::vector<platform::ports::BuyerRow> Joined(
    std::vector<platform::ports::BuyerRow> first,
    const std::vector<platform::ports::BuyerRow>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace tests::support
