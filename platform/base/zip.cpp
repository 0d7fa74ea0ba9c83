/*
 * Reads and writes zip archives through libzip. For reading, the library calls back into a
 * seekable stream, and an entry has to be opened before its content is taken piece by piece. For
 * writing, contents pile up in memory until finishing closes the archive into a memory buffer,
 * which is then copied out. Library handles sit in a `State` on the heap, whose member order
 * decides what is released first.
 */
#include "platform/base/zip.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <vector>

namespace platform {
namespace {

using ArchiveHandle = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using SourceHandle = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

// Pairs the library's init and fini calls for one error. A copy would make both destructors
// release the same details, so copying is deleted.
class ErrorRecord {
 public:
  ErrorRecord() { zip_error_init(&error_); }
  ErrorRecord(const ErrorRecord&) = delete;
  ~ErrorRecord() { zip_error_fini(&error_); }

  zip_error_t* Get() { return &error_; }

 private:
  zip_error_t error_;
};

// The archive takes a reference of its own on `source`.
ArchiveHandle OpenArchive(const SourceHandle& source, int flags) {
  if (!source) throw std::bad_alloc();
  ErrorRecord error;
  ArchiveHandle archive(zip_open_from_source(source.get(), flags, error.Get()), zip_discard);
  if (!archive) throw ZipError(zip_error_strerror(error.Get()));
  // A successful open consumes one reference, yet the caller's handle still frees its own, so a
  // second is needed. A failed open consumes none, which is why this comes after the check.
  zip_source_keep(source.get());
  return archive;
}

// Serves the library's small reads, each of which it precedes with a seek, from a large window.
class StreamSource {
 public:
  explicit StreamSource(std::unique_ptr<std::istream> stream) : stream_(std::move(stream)) {
    // `tellg` gives -1 once the seek has failed, so a stream that cannot seek is refused here.
    const std::streamoff size = stream_->seekg(0, std::ios::end).tellg();
    if (size < 0) throw ZipError("the archive cannot be read");
    // The library would take an empty file for an archive without entries.
    if (size == 0) throw ZipError("Not a zip archive");
    size_ = size;
  }

  static zip_int64_t Callback(void* self, void* data, zip_uint64_t size, zip_source_cmd_t command) {
    return static_cast<StreamSource*>(self)->Run(command, data, size);
  }

 private:
  static constexpr uint64_t kWindowSize = 128 * 1024;

  // Answers one request of the library. A failure returns -1 and leaves its reason in `error_`,
  // which the library then fetches with `ZIP_SOURCE_ERROR`. Closing and freeing fall to the
  // default and release nothing, because the reader's `State` owns this object.
  zip_int64_t Run(zip_source_cmd_t command, void* data, uint64_t size) {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_SEEKABLE;
      case ZIP_SOURCE_OPEN:
        position_ = 0;
        return 0;
      case ZIP_SOURCE_READ:
        return Read(static_cast<char*>(data), size);
      case ZIP_SOURCE_SEEK: {
        const zip_int64_t target =
            zip_source_seek_compute_offset(position_, size_, data, size, error_.Get());
        // A target outside the archive is refused with the error already set, and the position
        // stays as it was.
        if (target < 0) return -1;
        position_ = target;
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(position_);
      case ZIP_SOURCE_STAT: {
        auto* status = static_cast<zip_stat_t*>(data);
        status->size = size_;
        status->valid |= ZIP_STAT_SIZE;
        return sizeof *status;
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(error_.Get(), data, size);
      default:
        return 0;
    }
  }

  // Copies from the window and refills it only when the position lies outside. A read never
  // crosses the window's end: with a window over bytes 0 to 131071, asking for 200 bytes at 131000
  // returns 72, and the next call refills from 131072.
  zip_int64_t Read(char* out, uint64_t size) {
    if (position_ >= size_) return 0;
    if (position_ < window_start_ || position_ >= window_start_ + window_.size()) {
      window_start_ = position_;
      // Near the end the window shrinks to what is left, so a short read from the stream means a
      // real failure.
      window_.resize(std::min(kWindowSize, size_ - position_));
      // A stream that failed before ignores seeks until its state is cleared.
      stream_->clear();
      if (!stream_->seekg(static_cast<std::streamoff>(position_))
               .read(window_.data(), std::ssize(window_))) {
        // An empty window makes the next call read again instead of serving partly filled bytes.
        window_.clear();
        zip_error_set(error_.Get(), ZIP_ER_READ, EIO);
        return -1;
      }
    }
    const size_t count = window_.copy(out, size, position_ - window_start_);
    position_ += count;
    return static_cast<zip_int64_t>(count);
  }

  std::unique_ptr<std::istream> stream_;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
  uint64_t window_start_ = 0;
  Bytes window_;
  ErrorRecord error_;
};

// An entry without encryption counts as supported and gives false. So does a failed lookup, which
// `OpenEntry` has already reported through `Entry`.
bool HasUnknownCipher(zip_t* archive, uint64_t index) {
  zip_stat_t status;
  return zip_stat_index(archive, index, 0, &status) == 0 &&
         !zip_encryption_method_supported(status.encryption_method, 0);
}

std::unique_ptr<std::istream> OpenFile(const std::string& path) {
  auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*stream) throw ZipError("cannot open " + path + ": " + std::strerror(errno));
  return stream;
}

}  // namespace

// `archive` holds a pointer to `source` and reads through it while opening, so `source` must come
// first and must not move; moving a `ZipReader` moves only the pointer to this state. Destruction
// runs backwards: the open file, the archive, then the stream.
struct ZipReader::State {
  explicit State(std::unique_ptr<std::istream> stream)
      : source(std::move(stream)),
        archive(OpenArchive(
            {zip_source_function_create(StreamSource::Callback, &source, nullptr), zip_source_free},
            ZIP_RDONLY)) {}

  StreamSource source;
  ArchiveHandle archive;
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file{nullptr, zip_fclose};
  ZipEntry entry;
  uint64_t entry_position = 0;
};

ZipReader::ZipReader(const std::string& path, const std::string& password)
    : ZipReader(OpenFile(path), password) {}

ZipReader::ZipReader(std::unique_ptr<std::istream> stream, const std::string& password)
    : state_(std::make_unique<State>(std::move(stream))) {
  // No password is tested here, since nothing is decrypted until an entry is opened.
  if (!password.empty()) zip_set_default_password(state_->archive.get(), password.c_str());
}

ZipReader::ZipReader(ZipReader&&) noexcept = default;

ZipReader::~ZipReader() = default;

uint64_t ZipReader::EntryCount() const { return zip_get_num_entries(state_->archive.get(), 0); }

ZipEntry ZipReader::Entry(uint64_t index) const {
  zip_stat_t status;
  if (zip_stat_index(state_->archive.get(), index, 0, &status) != 0) {
    throw ZipError(zip_strerror(state_->archive.get()));
  }
  return {.name = status.name, .time = status.mtime, .size = status.size, .crc = status.crc};
}

std::optional<uint64_t> ZipReader::Find(const std::string& name) const {
  // Zero flags ask for an exact match, case included, so "docs" does not find the folder "docs/".
  const zip_int64_t index = zip_name_locate(state_->archive.get(), name.c_str(), 0);
  if (index < 0) return std::nullopt;
  return index;
}

// A bad index throws in `Entry` before anything changes, leaving the previous entry open. Any
// later failure leaves no file open, so `Read` then throws too.
void ZipReader::OpenEntry(uint64_t index) {
  state_->entry = Entry(index);
  state_->entry_position = 0;
  state_->file.reset();
  // The library refuses this too, but leaks memory in doing so.
  if (HasUnknownCipher(state_->archive.get(), index)) {
    throw ZipError(state_->entry.name + ": Encryption method not supported");
  }
  state_->file.reset(zip_fopen_index(state_->archive.get(), index, 0));
  if (!state_->file)
    throw ZipError(state_->entry.name + ": " + zip_strerror(state_->archive.get()));
}

// `buffer` must not be empty, because a count of zero is taken for the end of the entry.
ByteView ZipReader::Read(std::span<char> buffer) {
  State& state = *state_;
  if (!state.file) throw ZipError("no entry is open");
  const zip_int64_t count = zip_fread(state.file.get(), buffer.data(), buffer.size());
  if (count < 0) throw ZipError(state.entry.name + ": " + zip_file_strerror(state.file.get()));
  state.entry_position += count;
  // For a listed size of 10 and a buffer of 4, the counts 4, 4, 2, 0 pass. An end after 8 bytes
  // throws, and so does a piece that brings the total to 12, before the caller sees it.
  if (count == 0 ? state.entry_position != state.entry.size
                 : state.entry_position > state.entry.size) {
    throw ZipError(state.entry.name + ": the content does not have the listed size");
  }
  return {buffer.data(), static_cast<size_t>(count)};
}

// Replaces any entry that was open. The result grows with the bytes that arrive, so a large listed
// size alone reserves no memory.
Bytes ZipReader::ReadEntry(uint64_t index) {
  OpenEntry(index);
  Bytes content;
  char buffer[16 * 1024];
  for (ByteView piece; !(piece = Read(buffer)).empty();) content += piece;
  return content;
}

// The library is given pointers into `contents`; a deque keeps its elements in place as it grows,
// where a vector would move them. `archive` is declared last so that it is discarded before the
// buffers it refers to.
struct ZipWriter::State {
  int level;
  std::string password;
  // The library reads the contents only when the archive is closed.
  std::deque<Bytes> contents;
  SourceHandle output{zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free};
  ArchiveHandle archive = OpenArchive(output, ZIP_TRUNCATE);

  zip_t* Archive() const {
    if (!archive) throw ZipError("the archive is finished");
    return archive.get();
  }

  // Passes results that are not negative through, so an index can be checked and used at once.
  zip_int64_t Check(zip_int64_t result) const {
    if (result < 0) throw ZipError(zip_strerror(archive.get()));
    return result;
  }
};

ZipWriter::ZipWriter(int level, std::string password) {
  if (level < 0 || level > 9) throw ZipError("the compression level must be from 0 to 9");
  state_.reset(new State{level, std::move(password)});
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::Add(const ZipEntry& entry, Bytes content) {
  State& state = *state_;
  zip_t* const archive = state.Archive();
  zip_int64_t index;
  if (entry.IsFolder()) {
    index = state.Check(zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_GUESS));
  } else {
    const Bytes& kept = state.contents.emplace_back(std::move(content));
    // The final 0 leaves the bytes owned by `contents`; the library only borrows them.
    zip_source_t* source = zip_source_buffer(archive, kept.data(), kept.size(), 0);
    index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
    // The archive takes over the source only when adding succeeds. A name already present is one
    // way to fail.
    if (index < 0) zip_source_free(source);
    state.Check(index);
    state.Check(zip_set_file_compression(
        archive, index, state.level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE, state.level));
    if (!state.password.empty()) {
      // The traditional cipher is weak, but it is the only one that every unzip tool reads.
      state.Check(
          zip_file_set_encryption(archive, index, ZIP_EM_TRAD_PKWARE, state.password.c_str()));
      // The library derives the password's check byte from the present time; under any other time
      // stamp the right password would be refused.
      return;
    }
  }
  // The format's calendar starts in 1980.
  constexpr std::time_t kEarliest = 315'619'200;
  // The lower bound is 2 January 1980 in UTC, which is still 1980 in zones behind UTC. An entry
  // with the default time of 0 is raised to it.
  state.Check(zip_file_set_mtime(archive, index, std::max(entry.time, kEarliest), 0));
}

Bytes ZipWriter::Finish() {
  State& state = *state_;
  // Counted before closing, which frees the archive.
  const bool empty = zip_get_num_entries(state.Archive(), 0) == 0;
  state.Check(zip_close(state.Archive()));
  // A successful close has freed the archive, so the handle must let go without discarding it;
  // being null, it also makes later calls throw. After a failed close, `Check` throws first and
  // the handle keeps ownership.
  static_cast<void>(state.archive.release());
  state.contents.clear();
  // The library writes nothing for an archive without entries: that is a bare end record.
  if (empty) return Bytes("PK\5\6").append(18, '\0');

  zip_stat_t status;
  zip_source_t* const output = state.output.get();
  // The buffer outlives the archive through the reference that `output` holds. A short read falls
  // through to the throw below.
  if (zip_source_stat(output, &status) == 0 && zip_source_open(output) == 0) {
    Bytes archive(status.size, '\0');
    const zip_int64_t count = zip_source_read(output, archive.data(), archive.size());
    zip_source_close(output);
    if (count == std::ssize(archive)) return archive;
  }
  throw ZipError(zip_error_strerror(zip_source_error(output)));
}

}  // namespace platform
