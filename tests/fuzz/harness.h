#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/bytes.h"

namespace fuzz {

/// Each fuzzer defines this. An exception that leaves it is a finding.
void Run(platform::ByteView input);

/// Ends the process when a promise does not hold.
void Require(bool holds, std::string_view promise);

/// A folder for this process. The device's application package and data folder are its "app" and
/// "data"; all of it is gone before each input.
const std::string& Scratch();

/// The console's lines since the input began, the logger's included.
const std::string& ConsoleText();

/// While it lives, this thread's heap may grow by no more than `bytes`. Only the libFuzzer build
/// can tell.
class HeapLimit {
 public:
  explicit HeapLimit(size_t bytes);
  HeapLimit(const HeapLimit&) = delete;
  ~HeapLimit();
};

/// `text` with `to` in place of every `from`: for what no mutation would hit, such as a digest.
std::string Substitute(std::string text, std::string_view from, std::string_view to);

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
