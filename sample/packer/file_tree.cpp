/*
 * Reads a folder into memory as a map of files, and writes such a map out as a folder.
 */
#include "sample/packer/file_tree.h"

#include <filesystem>

#include "platform/base/files.h"

namespace sample {

FileTree ReadTree(const std::string& folder) {
  FileTree files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // Folders get no entry, so an empty one is lost between ReadTree and WriteTree.
    if (entry.is_directory()) continue;
    files[entry.path().lexically_relative(folder)] = platform::ReadFile(entry.path());
  }
  return files;
}

void WriteTree(const std::string& folder, const FileTree& files) {
  std::filesystem::remove_all(folder);
  for (const auto& [name, content] : files) {
    const std::string path = platform::ContainedPath(folder, name).value();
    std::filesystem::create_directories(platform::ParentFolder(path));
    platform::FileAppender(path, platform::FileAppender::Mode::Truncate).Write(content);
  }
}

}  // namespace sample
