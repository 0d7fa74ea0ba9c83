#pragma once

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace support {

/// Counts what `new` has handed out since the counter was made, on any thread and in any library.
/// Sizes are those of the heap's blocks, so they include its rounding. Plain `malloc` and
/// over-aligned types are not seen.
///
/// This header replaces the global `new` and `delete`: include it in one file of a program.
class AllocationCounter {
 public:
  int64_t Allocations() const { return allocations_ - allocations_before_; }
  int64_t AllocatedBytes() const { return allocated_ - allocated_before_; }

  /// By how much the heap has grown: allocated less freed.
  int64_t LiveBytes() const { return AllocatedBytes() - (freed_ - freed_before_); }

  /// The most that the heap has grown by at any one moment. There is one high mark for all
  /// counters, so only the latest one made gives this figure.
  int64_t PeakBytes() const { return peak_ - live_before_; }

  static void* Allocate(size_t size) {
    void* block = std::malloc(std::max<size_t>(size, 1));
    if (!block) throw std::bad_alloc();
    ++allocations_;
    const int64_t size_taken = static_cast<int64_t>(malloc_usable_size(block));
    allocated_ += size_taken;
    const int64_t live = live_ += size_taken;
    for (int64_t peak = peak_; live > peak && !peak_.compare_exchange_weak(peak, live);) {
    }
    return block;
  }

  static void Free(void* block) {
    const int64_t size_freed = static_cast<int64_t>(malloc_usable_size(block));
    freed_ += size_freed;
    live_ -= size_freed;
    std::free(block);
  }

 private:
  static int64_t StartPeak() {
    peak_ = live_.load();
    return peak_;
  }

  static inline std::atomic<int64_t> allocations_, allocated_, freed_, live_, peak_;
  const int64_t live_before_ = StartPeak();
  const int64_t allocations_before_ = allocations_;
  const int64_t allocated_before_ = allocated_;
  const int64_t freed_before_ = freed_;
};

}  // namespace support

// Inlined, they would look to the compiler like `free` of what came from `new`.
[[gnu::noinline]] void* operator new(size_t size) {
  return support::AllocationCounter::Allocate(size);
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
  support::AllocationCounter::Free(block);
}
[[gnu::noinline]] void operator delete(void* block, size_t) noexcept { operator delete(block); }
// The library's temporary buffers come from this one and go back through plain `delete`.
[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return support::AllocationCounter::Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
[[gnu::noinline]] void operator delete(void* block, const std::nothrow_t&) noexcept {
  operator delete(block);
}
