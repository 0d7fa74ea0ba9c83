#pragma once

#include <string>

#include "platform/base/bytes.h"
#include "platform/world/routine.h"

namespace platform {

/// The read of one file of the application package, which on a handset lies inside an archive and
/// cannot be opened like other files.
class FileFetch {
 public:
  /// Blocks until the file is read.
  static FileFetch Read(const std::string& url);

  /// Fills `fetch`, which must outlive the wait, in a later frame.
  static Routine ReadAsync(std::string url, FileFetch* fetch);

  /// Empty after a success.
  const std::string& Error() const { return error_; }

  const Bytes& Data() const { return data_; }
  std::string_view Text() const { return WithoutByteOrderMark(data_); }

 private:
  std::string error_;
  Bytes data_;
};

}  // namespace platform
