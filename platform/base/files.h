#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/base/descriptor.h"

// Every operation here may be called from any thread. Unless its comment says otherwise, a failure
// throws `std::system_error`, whose text names the path.

namespace platform {

/// Joins a name that came from outside (a server, an archive) to `folder`, with "." and ".." steps
/// resolved. Nothing when the name is absolute, climbs out, or names the folder itself. With an
/// empty folder the answer is the name made plain, still relative.
std::optional<std::string> ContainedPath(std::string_view folder, std::string_view name);

/// Of "a/b/c.txt": "a/b", "c.txt" and "c".
std::string_view ParentFolder(std::string_view path);
std::string_view FileName(std::string_view path);
std::string_view FileStem(std::string_view path);

/// These three never throw: what cannot be examined is not there.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
std::optional<uint64_t> FileSize(const std::string& path);

/// The names in a folder, sorted.
std::vector<std::string> ListFolder(const std::string& path);

/// Creates the folder and its missing parents, durably.
void CreateFolders(const std::string& path);

Bytes ReadFile(const std::string& path);

/// Hands the file to `consume` piece by piece, in bounded memory.
void ReadFileInPieces(const std::string& path, const std::function<void(ByteView)>& consume);

/// A file that is not there is no failure.
void RemoveFile(const std::string& path);

/// Flushes `from` to storage, then gives it the name `to` in one durable step, replacing any file
/// of that name.
void PublishFile(const std::string& from, const std::string& to);

/// Writes at the end of a file, unbuffered: what `Write` has taken outlives the process.
class FileAppender {
 public:
  enum class Mode { Truncate, Keep };

  /// Creates the file when it is missing, but not its folder. Refuses a symbolic link.
  FileAppender(std::string path, Mode mode);

  void Write(ByteView bytes);

  uint64_t Size() const { return size_; }

 private:
  std::string path_;
  Descriptor file_;
  uint64_t size_ = 0;
};

/// Replaces a file so that under its real name it is always whole, whenever the process or the
/// device dies: the content goes to NAME.part, which `Commit` publishes. Without a successful
/// `Commit` the old file stays and the part is removed.
class FileReplacer {
 public:
  static constexpr const char* kPartSuffix = ".part";

  explicit FileReplacer(std::string path);
  FileReplacer(const FileReplacer&) = delete;
  FileReplacer& operator=(const FileReplacer&) = delete;
  ~FileReplacer();

  void Write(ByteView bytes) { part_.Write(bytes); }
  void Commit();

 private:
  std::string path_;
  std::string part_path_;
  FileAppender part_;
  bool committed_ = false;
};

/// `FileReplacer` for content that is at hand in one piece.
void ReplaceFile(const std::string& path, ByteView content);

/// Whether a name from outside has a step that ends like the part of a `FileReplacer`. A file of
/// such a name loses its content to the next write of its neighbour ("x.part" to "x"), and a folder
/// of one stands in that write's way; so no content may have it.
bool CouldBeAPart(std::string_view name);

}  // namespace platform
