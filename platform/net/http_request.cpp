#include "platform/net/http_request.h"

#include <utility>
#include <vector>

#include "platform/base/immortal.h"
#include "platform/device/console.h"
#include "platform/net/http_mailbox.h"
#include "platform/net/http_worker.h"
#include "platform/world/frame.h"

namespace platform {

using detail::HttpMailbox;
using detail::HttpWorker;

/// The main thread's side of one request: empties the mailbox into the callbacks.
class HttpRequest::Call {
 public:
  Call(std::shared_ptr<HttpMailbox> mailbox, HttpCallbacks callbacks)
      : mailbox_(std::move(mailbox)),
        callbacks_(std::make_shared<const HttpCallbacks>(std::move(callbacks))) {}

  bool IsOpen() const { return mailbox_ != nullptr; }
  HttpState State() const { return IsOpen() ? OpenState() : end_; }

  /// The caller keeps this object alive.
  void Deliver() {
    if (!IsOpen()) return;
    // Any callback may close this call, and with it let go of both.
    const auto mailbox = mailbox_;
    const auto callbacks = callbacks_;

    const HttpMailbox::Status status = mailbox->Look();
    const uint64_t before = delivered_;
    if (mailbox->options.fragment_size == 0) {
      delivered_ = status.received;
    } else if (!DeliverFragments(*mailbox, *callbacks, status.received)) {
      return Complete(HttpState::Error, *callbacks, nullptr);
    }

    if (IsOpen() && delivered_ > before && callbacks->on_progress) {
      RunGuarded([&] { callbacks->on_progress(delivered_, status.expected); });
    }

    if (!IsOpen() || !status.HasEnded()) return;
    const bool answered = status.state == HttpState::Finished;
    if (!answered) Console::Info("HTTP request failed: " + mailbox->error);
    Complete(status.state, *callbacks, answered ? &mailbox->response : nullptr);
  }

  void Close(HttpState end) {
    if (!IsOpen()) return;
    end_ = end;
    const auto mailbox = std::exchange(mailbox_, nullptr);
    mailbox->abandoned = true;
    if (!mailbox->Look().HasEnded()) HttpWorker::Instance().Wake();
    // Last: what the callbacks hold may be the owner of this call.
    std::exchange(callbacks_, nullptr).reset();
  }

 private:
  // An end counts from the moment it is reported.
  HttpState OpenState() const {
    return mailbox_->Look().state == HttpState::Queued ? HttpState::Queued : HttpState::Processing;
  }

  // Stops at `received`, or a fast link would never let the frame end. False when a fragment was
  // refused: the ones after it would leave a hole.
  bool DeliverFragments(HttpMailbox& mailbox, const HttpCallbacks& callbacks, uint64_t received) {
    while (IsOpen() && delivered_ < received) {
      const Bytes fragment = mailbox.TakeFragment();
      HttpWorker::Instance().Wake();
      delivered_ += fragment.size();
      bool taken = false;
      RunGuarded([&] {
        if (callbacks.on_fragment) callbacks.on_fragment(mailbox.response, fragment);
        taken = true;
      });
      if (!taken) return false;
    }
    return true;
  }

  void Complete(HttpState end, const HttpCallbacks& callbacks, HttpResponse* response) {
    if (!IsOpen()) return;
    Close(end);
    if (callbacks.on_complete) RunGuarded([&] { callbacks.on_complete(response); });
  }

  std::shared_ptr<HttpMailbox> mailbox_;
  std::shared_ptr<const HttpCallbacks> callbacks_;
  uint64_t delivered_ = 0;
  HttpState end_ = HttpState::Initial;
};

namespace {

using Calls = std::vector<std::shared_ptr<HttpRequest::Call>>;

void DeliverAll() {
  Calls& calls = Immortal<Calls>();
  // By index, since a callback may send; what it sends reports from the next frame on.
  for (size_t i = 0, count = calls.size(); i < count; ++i) calls[i]->Deliver();
  std::erase_if(calls, [](const auto& call) { return !call->IsOpen(); });
}

const FrameTask kDeliver(FrameStep::Http, DeliverAll);

}  // namespace

HttpRequest& HttpRequest::operator=(HttpRequest other) noexcept {
  std::swap(call_, other.call_);
  return *this;
}

HttpRequest::~HttpRequest() { Abort(); }

HttpRequest HttpRequest::Send(HttpOptions options, HttpCallbacks callbacks) {
  const auto mailbox = std::make_shared<HttpMailbox>(std::move(options));
  HttpWorker::Instance().Submit(mailbox);
  HttpRequest request;
  request.call_ = std::make_shared<Call>(mailbox, std::move(callbacks));
  Immortal<Calls>().push_back(request.call_);
  return request;
}

void HttpRequest::Abort() noexcept {
  if (call_) call_->Close(HttpState::Aborted);
}

HttpState HttpRequest::State() const { return call_ ? call_->State() : HttpState::Initial; }

}  // namespace platform
