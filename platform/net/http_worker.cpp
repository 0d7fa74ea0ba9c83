#include "platform/net/http_worker.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/base/immortal.h"

namespace platform::detail {
namespace {

// How late a silence may be noticed, and how long the worker rests with nothing to watch.
constexpr int kWatchMilliseconds = 50;
constexpr int kRestMilliseconds = 60'000;

}  // namespace

HttpWorker::HttpWorker() {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("the HTTP client cannot start");
  thread_ = std::thread(&HttpWorker::Run, this);
  // Registered after the TLS library's own clean-up, and so run before it.
  std::atexit([] { Instance().Stop(); });
}

HttpWorker& HttpWorker::Instance() { return Immortal<HttpWorker>(); }

void HttpWorker::Submit(std::shared_ptr<HttpMailbox> mailbox) {
  {
    const std::lock_guard lock(mutex_);
    submitted_.push_back(std::move(mailbox));
  }
  Wake();
}

void HttpWorker::Run() {
  while (!stopping_) {
    Admit();
    Advance();
    const int wait = transfers_.empty() ? kRestMilliseconds : kWatchMilliseconds;
    curl_multi_poll(multi_, nullptr, 0, wait, nullptr);
  }
  transfers_.clear();
}

void HttpWorker::Admit() {
  std::unique_lock lock(mutex_);
  const auto admitted = std::exchange(submitted_, {});
  lock.unlock();
  for (const auto& mailbox : admitted) {
    if (!mailbox->abandoned) transfers_.emplace_back(multi_, mailbox);
  }
}

void HttpWorker::Advance() {
  // Taken before the sockets are read: time in which the whole process stood still is no silence
  // when bytes came meanwhile.
  const auto moment = std::chrono::steady_clock::now();
  for (HttpTransfer& transfer : transfers_) transfer.Resume();

  int count = 0;
  curl_multi_perform(multi_, &count);
  while (const CURLMsg* message = curl_multi_info_read(multi_, &count)) {
    if (message->msg != CURLMSG_DONE) continue;
    HttpTransfer::Of(message->easy_handle).Finish(message->data.result);
  }

  for (HttpTransfer& transfer : transfers_) transfer.CheckSilence(moment);
  transfers_.remove_if([](const HttpTransfer& transfer) { return transfer.IsOver(); });
}

void HttpWorker::Stop() {
  stopping_ = true;
  Wake();
  thread_.join();
}

}  // namespace platform::detail
