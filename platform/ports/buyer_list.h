#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::ports {

// One row of the buyer list: the user id as its caption, then the nickname
// and the credit rank as its sub-items. All 8-bit text.
struct BuyerRow {
  std::string caption;
  std::vector<std::string> sub_items;
};

// The buyer list as the run fills it and the export reads it.
class BuyerList {
 public:
  virtual ~BuyerList() = default;

  // Removes every row.
  virtual void Clear() = 0;
  // Appends an empty row (no caption, no sub-items) and returns its index.
  virtual std::size_t Append() = 0;
  // Sets the caption of the row at the index.
  virtual void SetCaption(std::size_t row, std::string caption) = 0;
  // Appends a sub-item to the row at the index.
  virtual void AddSubItem(std::size_t row, std::string text) = 0;
  // Returns the number of rows.
  virtual std::size_t Count() const = 0;
  // Returns the row at the index, which must be below Count().
  virtual const BuyerRow& Row(std::size_t index) const = 0;

  // Rows appended and filled between these two calls may be shown all at
  // once at EndAppending instead of one change at a time; Count() and Row()
  // include them at once either way.
  virtual void BeginAppending() {}
  virtual void EndAppending() noexcept {}
};

}  // namespace platform::ports
