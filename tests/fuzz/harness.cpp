/*
 * Prepares the process once, then for each input empties the scratch folder and the recorded
 * console text before it calls the fuzzer's Run. A broken promise prints that text and aborts. The
 * heap budget is a per-thread counter that HeapLimit sets and the allocation hooks move.
 */
#include "tests/fuzz/harness.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>

#include "client/core/qv_logger.h"
#include "platform/base/immortal.h"
#include "platform/device/console.h"
#include "platform/device/device.h"
#include "tests/support/files.h"

#ifdef FOYER_FUZZ
#include <sanitizer/allocator_interface.h>
#endif

namespace fuzz {
namespace {

// A counter above half of this value means that no limit is in force, and frees are then not
// added.
constexpr int64_t kUnlimited = std::numeric_limits<int64_t>::max() / 2;
thread_local int64_t heap_left = kUnlimited;

void WatchHeap() {
#ifdef FOYER_FUZZ
  __sanitizer_install_malloc_and_free_hooks(
      [](const volatile void*, size_t size) {
        if ((heap_left -= static_cast<int64_t>(size)) >= 0) return;
        // Lifted first, as reporting the failure allocates and would come back here.
        heap_left = kUnlimited;
        Require(false, "memory stays in proportion to the input");
      },
      [](const volatile void* block) {
        if (heap_left > kUnlimited / 2) return;
        heap_left += static_cast<int64_t>(__sanitizer_get_allocated_size(block));
      });
#endif
}

struct Recording {
  std::string text;
};

void SetUp() {
  auto& device = platform::Device::Current();
  device.app_folder = Scratch() + "/app";
  device.data_folder = Scratch() + "/data";
  platform::Console::SetSink([](platform::Console::Level, std::string_view line) {
    platform::Immortal<Recording>().text.append(line).append("\n");
  });
  QVLib::QVLogger::Instance().Init();
  WatchHeap();
}

void RunAfresh(platform::ByteView input) {
  [[maybe_unused]] static const bool ready = (SetUp(), true);
  for (const auto& entry : std::filesystem::directory_iterator(Scratch())) {
    std::filesystem::remove_all(entry);
  }
  platform::Immortal<Recording>().text.clear();
  Run(input);
}

}  // namespace

void Require(bool holds, std::string_view promise) {
  if (holds) return;
  std::cerr << ConsoleText() << "Broken promise: " << promise << '\n';
  std::abort();
}

const std::string& Scratch() {
  static const support::TempFolder folder;
  return folder.Path();
}

const std::string& ConsoleText() { return platform::Immortal<Recording>().text; }

HeapLimit::HeapLimit(size_t bytes) { heap_left = static_cast<int64_t>(bytes); }

// Goes back to unlimited, not to an earlier budget, so limits on one thread must not be nested.
HeapLimit::~HeapLimit() { heap_left = kUnlimited; }

std::string Substitute(std::string text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so replacing a by aa in aba gives aabaa and ends.
  // `from` must not be empty.
  for (size_t at = text.find(from); at != text.npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace fuzz

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunAfresh({reinterpret_cast<const char*>(data), size});
  return 0;
}
