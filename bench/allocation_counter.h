#pragma once

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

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

  static void* Allocate(size_t size) {
    void* block = std::malloc(std::max<size_t>(size, 1));
    if (!block) throw std::bad_alloc();
    ++allocations_;
    allocated_ += malloc_usable_size(block);
    return block;
  }

  static void Free(void* block) {
    freed_ += malloc_usable_size(block);
    std::free(block);
  }

 private:
  static inline std::atomic<int64_t> allocations_, allocated_, freed_;
  const int64_t allocations_before_ = allocations_;
  const int64_t allocated_before_ = allocated_;
  const int64_t freed_before_ = freed_;
};

}  // namespace bench

// Inlined, they would look to the compiler like `free` of what came from `new`.
[[gnu::noinline]] void* operator new(size_t size) {
  return bench::AllocationCounter::Allocate(size);
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
  bench::AllocationCounter::Free(block);
}
[[gnu::noinline]] void operator delete(void* block, size_t) noexcept { operator delete(block); }
