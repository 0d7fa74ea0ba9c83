/*
 * Gives tests their files: scratch folders, whole-file reads and writes, zip archives held in
 * memory, and repeatable noise. Failures to create or write throw, so a test stops at its setup.
 */
#include "tests/support/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/base/files.h"
#include "platform/base/zip.h"

namespace support {

namespace fs = std::filesystem;

TempFolder::TempFolder() : path_(fs::temp_directory_path() / "foyer-XXXXXX") {
  // mkdtemp overwrites the six X's in place, so path_ holds the real folder name from here on.
  if (!mkdtemp(path_.data())) throw std::runtime_error("cannot create " + path_);
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports instead of throwing; an exception that leaves a
  // destructor would end the process.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, platform::ByteView content) {
  fs::create_directories(fs::path(path).parent_path());
  // The flush forces buffered bytes out while the result can still be tested. The stream's
  // destructor would swallow a late error.
  if (!(std::ofstream(path, std::ios::binary) << content << std::flush)) {
    throw std::runtime_error("cannot write " + path);
  }
}

std::map<std::string, platform::Bytes> FilesIn(const std::string& folder) {
  std::map<std::string, platform::Bytes> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_directory()) continue;
    files[entry.path().lexically_relative(folder)] = platform::ReadFile(entry.path());
  }
  return files;
}

platform::Bytes MakeZip(const ZipEntries& entries, int level) {
  platform::ZipWriter writer(level);
  for (const auto& [name, content] : entries) writer.Add({.name = name}, content);
  return writer.Finish();
}

platform::Bytes RandomBytes(size_t size, unsigned seed) {
  std::minstd_rand random(seed);
  platform::Bytes bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() >> 8);
  return bytes;
}

std::string SourcePath(const std::string& name) { return FOYER_SOURCE_DIR "/" + name; }

std::string BuildPath(const std::string& name) { return FOYER_BUILD_DIR "/" + name; }

std::string ModulePath(const std::string& name) {
  return BuildPath("tests/modules/lib" + name + ".so");
}

}  // namespace support
