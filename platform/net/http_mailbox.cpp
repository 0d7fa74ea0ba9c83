/*
 * Passes body bytes, progress and state from the worker to the main thread, with one mutex over
 * the status and the queue. A streamed body is cut into fragments that TakeFragment drains, while
 * any other grows in response.body.
 */
#include "platform/net/http_mailbox.h"

#include <algorithm>

namespace platform::detail {

HttpMailbox::Status HttpMailbox::Look() const {
  const std::lock_guard lock(mutex_);
  return status_;
}

// Through the mutex, whoever sees an end state in Look also sees the response and error written
// before it.
void HttpMailbox::SetState(HttpState state) {
  const std::lock_guard lock(mutex_);
  status_.state = state;
}

void HttpMailbox::SetExpected(uint64_t expected) {
  const std::lock_guard lock(mutex_);
  status_.expected = expected;
}

void HttpMailbox::PutBody(ByteView bytes) {
  const bool streamed = options.fragment_size > 0;
  if (!streamed) response.body.append(bytes);
  const std::lock_guard lock(mutex_);
  if (streamed) PutFragments(bytes);
  // Raised under the same lock that queues the fragments, so a reader never counts bytes it cannot
  // take yet.
  status_.received += bytes.size();
}

bool HttpMailbox::IsFull() const {
  const std::lock_guard lock(mutex_);
  return waiting_bytes_ >= kStreamCapacity;
}

Bytes HttpMailbox::TakeFragment() {
  const std::lock_guard lock(mutex_);
  if (fragments_.empty()) return {};
  Bytes fragment = std::move(fragments_.front());
  fragments_.pop_front();
  waiting_bytes_ -= fragment.size();
  return fragment;
}

// Runs with mutex_ held. With fragment_size 4 and 3 bytes in the last fragment, 6 new bytes split
// into 1, 4 and 1.
void HttpMailbox::PutFragments(ByteView bytes) {
  while (!bytes.empty()) {
    if (fragments_.empty() || fragments_.back().size() == options.fragment_size) {
      Bytes fresh;
      fresh.reserve(std::min(options.fragment_size, kStreamCapacity));
      fragments_.push_back(std::move(fresh));
    }
    const ByteView piece = bytes.substr(0, options.fragment_size - fragments_.back().size());
    fragments_.back().append(piece);
    waiting_bytes_ += piece.size();
    bytes.remove_prefix(piece.size());
  }
}

}  // namespace platform::detail
