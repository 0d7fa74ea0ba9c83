#include "platform/content/code_module.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/base/descriptor.h"
#include "platform/base/immortal.h"

namespace platform {
namespace {

// Never closed: the loader knows a module by its path, and would answer the earlier module for a
// descriptor number that came back.
struct LoadedImages {
  std::vector<Descriptor> files;
};

// The loader maps segments without looking at the file's length, and dies of SIGBUS on a short one.
bool IsCutShort(ByteView image) {
  ElfW(Ehdr) header;
  if (image.size() < sizeof header || !image.starts_with(ELFMAG)) return false;
  std::memcpy(&header, image.data(), sizeof header);
  const auto holds = [&](size_t offset, size_t size) {
    return offset <= image.size() && size <= image.size() - offset;
  };
  ElfW(Phdr) segment;
  if (!holds(header.e_phoff, header.e_phnum * sizeof segment)) return true;
  for (size_t i = 0; i < header.e_phnum; ++i) {
    std::memcpy(&segment, image.data() + header.e_phoff + i * sizeof segment, sizeof segment);
    if (!holds(segment.p_offset, segment.p_filesz)) return true;
  }
  return false;
}

}  // namespace

CodeModule CodeModule::Load(ByteView image) {
  if (IsCutShort(image)) throw std::runtime_error("the module is cut short");

  Descriptor file(memfd_create("foyer-module", MFD_CLOEXEC));
  const std::string path = "/proc/self/fd/" + std::to_string(file.Number());
  if (!file || !(std::ofstream(path, std::ios::binary) << image << std::flush)) {
    throw std::system_error(errno, std::generic_category(), "cannot hold the module in memory");
  }

  CodeModule module;
  module.handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!module.handle_) throw std::runtime_error(dlerror());
  Immortal<LoadedImages>().files.push_back(std::move(file));
  return module;
}

}  // namespace platform
