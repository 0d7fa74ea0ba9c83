#include <iostream>

#include "platform/base/files.h"
#include "tests/fuzz/harness.h"

// Stands in for libFuzzer in the builds without it: runs each file once.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::cerr << "Running: " << argv[i] << '\n';
    const platform::Bytes input = platform::ReadFile(argv[i]);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
}
