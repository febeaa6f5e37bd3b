#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform::ui {

// A list of elements held in blocks of a fixed size. Appending never moves an
// element, so a list of tens of thousands grows without copying them into
// ever larger blocks that the system hands out afresh; emptying it keeps the
// blocks, and the elements in them, for the elements appended after.
template <typename T, std::size_t kBlockSize = 1024>
class BlockList {
 public:
  std::size_t size() const { return size_; }

  T& operator[](std::size_t index) { return blocks_[index / kBlockSize][index % kBlockSize]; }
  const T& operator[](std::size_t index) const {
    return blocks_[index / kBlockSize][index % kBlockSize];
  }

  // Throws std::out_of_range for an index at or past size().
  T& at(std::size_t index) {
    Check(index);
    return (*this)[index];
  }
  const T& at(std::size_t index) const {
    Check(index);
    return (*this)[index];
  }

  // Puts one more element in use and returns it, as it was made or as the
  // last Clear left it.
  T& Append() {
    if (size_ == blocks_.size() * kBlockSize) blocks_.push_back(std::make_unique<T[]>(kBlockSize));
    return (*this)[size_++];
  }

  // Empties the list; `reset(element)` is called on each element in use.
  template <typename Reset>
  void Clear(Reset reset) {
    for (std::size_t index = 0; index < size_; ++index) reset((*this)[index]);
    size_ = 0;
  }

 private:
  void Check(std::size_t index) const {
    if (index >= size_) throw std::out_of_range("list index past the end");
  }

  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace platform::ui
