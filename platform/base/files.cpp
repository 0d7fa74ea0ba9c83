#include "platform/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/base/text.h"

namespace platform {
namespace {

constexpr size_t kReadSize = 128 * 1024;

[[noreturn]] void Fail(const char* action, const std::string& path, int error = errno) {
  throw std::system_error(error, std::generic_category(), "cannot " + (action + (" " + path)));
}

Descriptor Open(const std::string& path, int flags) {
  Descriptor file(open(path.c_str(), flags | O_CLOEXEC, 0666));
  if (!file) Fail("open", path);
  return file;
}

void Flush(const std::string& path) {
  // Some file systems cannot flush a folder and say so with EINVAL; there is no more to be had.
  if (fsync(Open(path, O_RDONLY).Number()) != 0 && errno != EINVAL) Fail("flush", path);
}

// A new name is on storage only once the folder that lists it is.
void FlushNameOf(const std::string& path) {
  const std::string folder(ParentFolder(path));
  Flush(!folder.empty() ? folder : path.starts_with('/') ? "/" : ".");
}

}  // namespace

std::optional<std::string> ContainedPath(std::string_view folder, std::string_view name) {
  if (name.starts_with('/') || name.find('\0') != name.npos) return std::nullopt;
  std::string path(folder);
  for (const std::string_view step : Split(name, '/')) {
    if (step == "..") {
      if (path.size() == folder.size()) return std::nullopt;
      const size_t slash = path.rfind('/');
      path.erase(slash == path.npos ? 0 : slash);
    } else if (!step.empty() && step != ".") {
      // Without a folder the name stays relative: a leading "/" would make it absolute.
      path.append(path.empty() ? "" : "/").append(step);
    }
  }
  if (path.size() == folder.size()) return std::nullopt;
  return path;
}

std::string_view ParentFolder(std::string_view path) {
  const size_t slash = path.rfind('/');
  return path.substr(0, slash == path.npos ? 0 : slash);
}

std::string_view FileName(std::string_view path) { return path.substr(path.rfind('/') + 1); }

std::string_view FileStem(std::string_view path) {
  const std::string_view name = FileName(path);
  return name.substr(0, name.rfind('.'));
}

bool FileExists(const std::string& path) { return FileSize(path).has_value(); }

bool FolderExists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<uint64_t> FileSize(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return status.st_size;
}

std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void CreateFolders(const std::string& path) {
  if (FolderExists(path)) return;
  size_t end = 0;
  do {
    end = path.find('/', end + 1);
    const std::string folder = path.substr(0, end);
    if (FolderExists(folder)) continue;
    if (mkdir(folder.c_str(), 0777) != 0) {
      // Another thread may have made it meanwhile; the look must not hide why mkdir failed.
      const int error = errno;
      if (!FolderExists(folder)) Fail("create", folder, error);
    }
    FlushNameOf(folder);
  } while (end != path.npos);
}

Bytes ReadFile(const std::string& path) {
  Bytes content;
  content.reserve(FileSize(path).value_or(0));
  ReadFileInPieces(path, [&](ByteView piece) { content += piece; });
  return content;
}

void ReadFileInPieces(const std::string& path, const std::function<void(ByteView)>& consume) {
  const Descriptor file = Open(path, O_RDONLY);
  const auto buffer = std::make_unique_for_overwrite<char[]>(kReadSize);
  while (const ssize_t count = read(file.Number(), buffer.get(), kReadSize)) {
    if (count > 0) {
      consume({buffer.get(), static_cast<size_t>(count)});
    } else if (errno != EINTR) {
      Fail("read", path);
    }
  }
}

void RemoveFile(const std::string& path) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT) Fail("remove", path);
}

void PublishFile(const std::string& from, const std::string& to) {
  Flush(from);
  if (rename(from.c_str(), to.c_str()) != 0) Fail("replace", to);
  FlushNameOf(to);
}

FileAppender::FileAppender(std::string path, Mode mode)
    : path_(std::move(path)),
      file_(Open(path_, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW |
                            (mode == Mode::Truncate ? O_TRUNC : 0))),
      size_(FileSize(path_).value_or(0)) {}

void FileAppender::Write(ByteView bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(file_.Number(), bytes.data(), bytes.size());
    if (count >= 0) {
      bytes.remove_prefix(count);
      size_ += count;
    } else if (errno != EINTR) {
      Fail("write", path_);
    }
  }
}

FileReplacer::FileReplacer(std::string path)
    : path_(std::move(path)),
      part_path_(path_ + kPartSuffix),
      part_(part_path_, FileAppender::Mode::Truncate) {}

FileReplacer::~FileReplacer() {
  if (!committed_) unlink(part_path_.c_str());
}

void FileReplacer::Commit() {
  PublishFile(part_path_, path_);
  committed_ = true;
}

void ReplaceFile(const std::string& path, ByteView content) {
  FileReplacer file(path);
  file.Write(content);
  file.Commit();
}

bool CouldBeAPart(std::string_view name) {
  const auto steps = Split(name, '/');
  return std::any_of(steps.begin(), steps.end(), [](std::string_view step) {
    return step.ends_with(FileReplacer::kPartSuffix);
  });
}

}  // namespace platform
