#pragma once

#include <cstddef>

namespace platform::http {

// Measures the heap memory the calling thread takes through operator new
// while the meter lives: the most it held at once beyond what it held when
// the meter was made. Only a test program that links allocation_meter.cpp,
// which replaces the global operator new and delete, can use it.
class AllocationMeter {
 public:
  AllocationMeter();
  ~AllocationMeter();
  AllocationMeter(const AllocationMeter&) = delete;
  AllocationMeter& operator=(const AllocationMeter&) = delete;

  // Returns the most bytes held at once so far, beyond those held at the start.
  std::size_t peak() const;
};

}  // namespace platform::http
