#pragma once

#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/base/bytes.h"

namespace platform {

class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ZipEntry {
  /// A relative path in UTF-8 with "/" between its steps. A folder's ends with "/".
  std::string name;
  std::time_t time = 0;
  uint64_t size = 0;
  uint32_t crc = 0;

  bool IsFolder() const { return name.ends_with('/'); }
};

/// Reads an archive in bounded memory, whatever the size of its entries. Entry names are outside
/// input and come as they are. Every failure throws `ZipError`. One thread at a time.
class ZipReader {
 public:
  /// Refuses a file that is missing, empty, cut short or no archive.
  explicit ZipReader(const std::string& path, const std::string& password = {});

  /// The archive is the whole of `stream`, which must be able to seek.
  explicit ZipReader(std::unique_ptr<std::istream> stream, const std::string& password = {});

  ZipReader(ZipReader&&) noexcept;
  ~ZipReader();

  /// Folders included.
  uint64_t EntryCount() const;
  ZipEntry Entry(uint64_t index) const;
  std::optional<uint64_t> Find(const std::string& name) const;

  /// Makes `Read` start on the content of this entry.
  void OpenEntry(uint64_t index);

  /// The next bytes of the open entry, inside `buffer`; empty at its end. The end is reported only
  /// once the content has proved to have the entry's size and CRC.
  ByteView Read(std::span<char> buffer);

  /// The whole content of one entry.
  Bytes ReadEntry(uint64_t index);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// Builds an archive in memory; nothing is written before `Finish`. Failures of the archive throw
/// `ZipError`.
class ZipWriter {
 public:
  /// `level` runs from 0 (stored) to 9. A password that is not empty encrypts every file.
  explicit ZipWriter(int level = 6, std::string password = {});
  ~ZipWriter();

  /// Takes the entry's name and time; its size and CRC follow from `content`. An encrypted file
  /// gets the present time.
  void Add(const ZipEntry& entry, Bytes content = {});

  /// The archive's bytes. The writer takes nothing afterwards.
  Bytes Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
