#pragma once

#include <cstdint>
#include <string>

#include "client/download/server_address_group.h"
#include "platform/net/http_options.h"
#include "platform/net/http_response.h"

namespace QVLib {

/// How every fetcher treats a failed try: the same mirror again for a while, then the next one,
/// until none is left. A mirror whose tries all failed by its own fault, and one that serves the
/// file, are told to the run's memory of mirrors, which orders the fetches after. The fetcher
/// writes its own lines and sends the request.
class RetryRule {
 public:
  enum class Next { SameMirror, BackupMirror, GiveUp };

  /// Whose fault a failed try is. The mirror's: no whole answer (refused, reset, cut, silent or
  /// trickling) or an answer of its own that brings no file, such as a 5xx. The file's: a 4xx, or
  /// a whole answer whose body is not the one expected. That one file says nothing of the others.
  enum class Blame { Mirror, File };

  struct Verdict {
    Next next;

    /// The failures on the mirror before this one: 0 for the first retry.
    int32_t failCount;
  };

  /// The bound of the update pipeline's fetchers: five tries a mirror.
  static constexpr int32_t UPDATE_MAX_RETRY_NUM = 3;

  /// Retries are numbered from 0 to `maxRetryNum`, so a mirror gets `maxRetryNum` + 2 tries.
  explicit RetryRule(int32_t maxRetryNum) : _maxRetryNum(maxRetryNum) {}

  /// Counts a failed try. With `BackupMirror`, `mirrors` has been moved on.
  [[nodiscard]] Verdict OnFailure(ServerAddressGroup& mirrors, Blame blame);

  /// For a file that the current mirror of `mirrors` has served. Leaves the mirrors where they are.
  void OnSuccess(const ServerAddressGroup& mirrors);

  /// For another file. Leaves the mirrors where they are.
  void Reset() {
    _failCount = 0;
    _fileBlamed = false;
    _fileRefused = false;
  }

  /// Whether a mirror, in one of the tries since the file began, answered for it without it or with
  /// a body that is not the one expected. After a fetch that failed on every mirror, the file is
  /// then missing or wrong where it was asked for, rather than the mirrors down.
  bool FileRefused() const { return _fileRefused; }

  /// One try at `url`, with the time-outs of every try: 8 s to connect, and 8 s for each KiB after
  /// (`platform::HttpOptions::request_timeout`), so that a trickle counts as silence.
  static platform::HttpOptions TryOptions(std::string url);

  /// What the lines say of a failed try: the response's reason text, or "unknown" without one.
  static std::string Reason(const platform::HttpResponse* response);

  /// Of a try whose answer, if any, brought no file.
  static Blame BlameOf(const platform::HttpResponse* response);

  /// And of a body that is not the one expected, or that is empty where a file has content.
  static constexpr const char* WRONG_MD5_REASON = "MD5 mismatch";
  static constexpr const char* EMPTY_BODY_REASON = "empty body";

 private:
  int32_t _maxRetryNum;
  int32_t _failCount = 0;
  // A mirror that answered for the file in one of its tries is not down.
  bool _fileBlamed = false;
  bool _fileRefused = false;
};

}  // namespace QVLib
