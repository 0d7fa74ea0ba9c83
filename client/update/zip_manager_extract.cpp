/*
 * Unpacks zip archives, either in one call or one file per frame. `Extraction` does the walk:
 * `NextFile` chooses an entry and its path, and `WriteFile` then writes that same entry, so the
 * two must alternate. `Outcome` makes sure the callback hears of the end once, on every way out,
 * and `Attempt` turns exceptions into a logged failure. The immediate and the stepped variants
 * share all three and differ in their loop and in progress reports.
 */
#include <cerrno>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>

#include "client/core/coroutine_manager.h"
#include "client/core/qv_logger.h"
#include "client/update/zip_manager.h"
#include "platform/base/files.h"
#include "platform/device/console.h"

namespace ZR {
namespace {

using platform::ZipEntry;
using QVLib::QVLogger;

constexpr size_t kCopyBufferSize = 128 * 1024;
// Taken from `FileReplacer` itself, so that the clash check in `WriteFile` uses the very name that
// the replacer writes to.
constexpr const char* kPartSuffix = platform::FileReplacer::kPartSuffix;

/// Runs `action`; an exception becomes an error line and false.
template <class Action>
bool Attempt(Action action) {
  try {
    action();
    return true;
  } catch (const std::exception& error) {
    QVLogger::LogError(std::string("[ZipUtility.UnzipFile]: ") + error.what());
    return false;
  }
}

std::unique_ptr<std::istream> OpenArchive(const std::string& path) {
  auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*stream) throw std::system_error(errno, std::generic_category(), "cannot open " + path);
  return stream;
}

/// Tells the callback how the extraction ended, exactly once: a failure, when it is left any other
/// way than through `Report`.
class Outcome {
 public:
  explicit Outcome(std::shared_ptr<IUnzipCallback> callback) : callback_(std::move(callback)) {}
  // A copy would hold the callback too and report a second time.
  Outcome(const Outcome&) = delete;
  ~Outcome() { Report(false); }

  bool Report(bool success) {
    // The pointer is cleared before the call, so the destructor's `Report(false)` after a success
    // finds nothing to do. The guard matters because the destructor comes through here as well,
    // and an exception leaving it would end the program.
    if (const auto callback = std::exchange(callback_, nullptr)) {
      platform::RunGuarded([&] { callback->OnFinishedUnzip(success); });
    }
    return success;
  }

 private:
  std::shared_ptr<IUnzipCallback> callback_;
};

/// One walk through an archive.
class Extraction {
 public:
  enum class Progress { Silent, Reported };

  // Opening the archive and creating the folder both happen here and may throw, so it depends on
  // the caller whether that becomes an exception or a logged failure.
  Extraction(std::unique_ptr<std::istream> stream, std::string folder, const std::string& password,
             IUnzipCallback* callback, Progress progress)
      : reader_(std::move(stream), password),
        folder_(std::move(folder)),
        callback_(callback),
        progress_(progress) {
    platform::CreateFolders(folder_);
  }

  /// Moves on to the next file that is wanted, creating the folders on the way. False at the end.
  bool NextFile() {
    while (next_ < reader_.EntryCount()) {
      // From here on `next_` is the entry's number counted from 1: the first entry is read at
      // index 0 and reported as 1, and `WriteFile` gets back to index 0 with `next_ - 1`.
      entry_ = reader_.Entry(next_++);
      if (callback_ && progress_ == Progress::Reported) {
        callback_->OnProgressUnzip(entry_, static_cast<int>(next_));
      }
      if (entry_.name.empty() || (callback_ && !callback_->OnPreUnzip(entry_))) continue;
      // This entry is the output folder itself, which the constructor has created.
      if (entry_.name == "./") continue;
      path_ = platform::ContainedPath(folder_, entry_.name);
      // An entry that leads outside is left for `WriteFile` to refuse, also when it is a folder.
      if (!path_ || !entry_.IsFolder()) return true;
      platform::CreateFolders(*path_);
    }
    return false;
  }

  void WriteFile() {
    if (!path_) throw platform::ZipError(entry_.name + " would land outside " + folder_);
    // Each file is first written aside under its name plus the suffix. If the archive held
    // "a.part" and then "a", writing "a" would overwrite the finished "a.part". The other order is
    // fine, as "a" is already in place by then.
    if (named_like_parts_.contains(*path_ + kPartSuffix)) {
      throw platform::ZipError(entry_.name + " would destroy " + entry_.name + kPartSuffix);
    }
    if (path_->ends_with(kPartSuffix)) named_like_parts_.insert(*path_);
    reader_.OpenEntry(next_ - 1);
    platform::FileReplacer file(*path_);
    for (platform::ByteView piece; !(piece = reader_.Read(buffer_)).empty();) file.Write(piece);
    // Reached only when the whole entry was read; an exception before it leaves the file under the
    // final name as it was.
    file.Commit();
    if (callback_) callback_->OnPostUnzip(entry_);
  }

 private:
  platform::ZipReader reader_;
  std::string folder_;
  IUnzipCallback* callback_;
  Progress progress_;
  uint64_t next_ = 0;
  ZipEntry entry_;
  std::optional<std::string> path_;
  // Files of the archive that have the name under which another would be written aside.
  std::set<std::string> named_like_parts_;
  std::vector<char> buffer_ = std::vector<char>(kCopyBufferSize);
};

// Only `WriteFile` is guarded. Exceptions from opening the archive, creating folders or the
// callbacks in `NextFile` pass to the caller, and the two `UnzipFile` methods treat them
// differently.
bool ExtractAtOnce(std::unique_ptr<std::istream> stream, const std::string& folder,
                   const std::string& password, IUnzipCallback* callback) {
  Extraction extraction(std::move(stream), folder, password, callback,
                        Extraction::Progress::Silent);
  while (extraction.NextFile()) {
    if (!Attempt([&] { extraction.WriteFile(); })) return false;
  }
  return true;
}

}  // namespace

void ZIPManager::UnzipFileAsync(const std::string& _filePathName, const std::string& _outputPath,
                                const std::string& _password,
                                std::shared_ptr<IUnzipCallback> _unzipCallback) {
  std::unique_ptr<std::istream> stream;
  // The archive is opened before the routine starts, so a wrong path is reported inside this call
  // and no coroutine is created.
  if (_filePathName.empty() || _outputPath.empty() ||
      !Attempt([&] { stream = OpenArchive(_filePathName); })) {
    Outcome(std::move(_unzipCallback)).Report(false);
    return;
  }
  CoroutineManager::Instance().StartCoroutine(CoroutineAsyncUnzipFile(
      std::move(stream), _outputPath, _password, std::move(_unzipCallback)));
}

// The parameters are values because the routine outlives the call that starts it; references could
// dangle after the first frame.
platform::Routine ZIPManager::CoroutineAsyncUnzipFile(
    std::unique_ptr<std::istream> _inputStream, std::string _outputPath, std::string _password,
    std::shared_ptr<IUnzipCallback> _unzipCallback) {
  // Lives in the coroutine's frame, so destroying a stopped routine reports the failure. It is
  // declared before `extraction` and thus destroyed after it: the archive is closed by the time
  // the callback hears of a failure.
  Outcome outcome(_unzipCallback);
  if (!_inputStream || _outputPath.empty()) co_return;

  std::optional<Extraction> extraction;
  const auto step = [&] {
    // True on the first step only, since the move leaves the pointer null. Opening inside the step
    // lets `Attempt` catch its errors.
    if (_inputStream) {
      extraction.emplace(std::move(_inputStream), _outputPath, _password, _unzipCallback.get(),
                         Extraction::Progress::Reported);
    }
    // Running out of files resets `extraction`, which ends the loop. With two files, the first two
    // steps write one each, the third finds none, and success is reported a frame later.
    extraction->NextFile() ? extraction->WriteFile() : extraction.reset();
  };
  do {
    if (!Attempt(step)) co_return;
    co_await platform::NextFrame();
  } while (extraction);
  outcome.Report(true);
}

bool ZIPManager::UnzipFile(const std::string& _filePathName, const std::string& _outputPath,
                           const std::string& _password,
                           std::shared_ptr<IUnzipCallback> _unzipCallback) {
  Outcome outcome(_unzipCallback);
  if (_filePathName.empty() || _outputPath.empty()) return false;
  bool success = false;
  // Everything is guarded here, so errors on opening come back as false, whereas the stream
  // overload lets them through.
  Attempt([&] {
    success =
        ExtractAtOnce(OpenArchive(_filePathName), _outputPath, _password, _unzipCallback.get());
  });
  return outcome.Report(success);
}

bool ZIPManager::UnzipFile(std::unique_ptr<std::istream> _inputStream,
                           const std::string& _outputPath, const std::string& _password,
                           std::shared_ptr<IUnzipCallback> _unzipCallback) {
  // The early return needs no report of its own: the destructor sends the failure, also when an
  // exception passes through.
  Outcome outcome(_unzipCallback);
  if (!_inputStream || _outputPath.empty()) return false;
  return outcome.Report(
      ExtractAtOnce(std::move(_inputStream), _outputPath, _password, _unzipCallback.get()));
}

int ZIPManager::FileInZipCount(const std::string& strFilePath) {
  try {
    const uint64_t count = platform::ZipReader(strFilePath).EntryCount();
    // A count too large for `int` ends in the error line below instead of being cut. An empty
    // archive also returns 0, but without that line.
    if (std::in_range<int>(count)) return static_cast<int>(count);
  } catch (const platform::ZipError&) {
    // Reported below, like a count that does not fit.
  }
  QVLogger::LogError("获取压缩包内资源数量出错");
  return 0;
}

}  // namespace ZR
