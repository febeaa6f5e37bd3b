/*
 * Replaces every global operator new and delete form shown so that each allocation also updates
 * counters of the calling thread. While a meter lives on that thread, each block adds its usable
 * size to the held count and the highest held value is kept. The constructor resets both counts,
 * and peak reports the highest.
 */
#include "tests/http/allocation_meter.h"

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// The calling thread's count while a meter lives on it. Blocks are counted by
// their usable size, which works the same under AddressSanitizer.
thread_local bool metering = false;
thread_local std::int64_t held = 0;
thread_local std::int64_t most_held = 0;

void* Allocate(std::size_t size) {
  // A request for zero bytes still gets a real block of its own.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  if (metering) {
    held += static_cast<std::int64_t>(malloc_usable_size(block));
    most_held = std::max(most_held, held);
  }
  return block;
}

void Release(void* block) noexcept {
  // Only blocks freed while metering are subtracted. A block made before the meter and freed
  // during it can bring held below zero, but most_held never falls below its starting zero.
  if (block != nullptr && metering) held -= static_cast<std::int64_t>(malloc_usable_size(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Turns the failure of Allocate into a null return, as the nothrow form requires.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

namespace platform::http {

AllocationMeter::AllocationMeter() {
  // The counts are reset before metering turns on, so nothing from before this meter is counted.
  held = 0;
  most_held = 0;
  metering = true;
}

AllocationMeter::~AllocationMeter() { metering = false; }

std::size_t AllocationMeter::peak() const { return static_cast<std::size_t>(most_held); }

}  // namespace platform::http
