/*
 * Runs one HTTP request on a libcurl easy handle and fills the mailbox shared with the requester.
 * The constructor checks the URL, sets the options and joins the multi handle; after that libcurl
 * calls back with the connection, the header lines and the body, while the worker resumes paused
 * transfers, looks for silence and passes on libcurl's final result. Outcomes are reported through
 * `End`, which keeps only the first, so a callback can settle the result and then make libcurl
 * stop with an error that no longer matters.
 */
#include "platform/net/http_transfer.h"

#include <algorithm>
#include <utility>

#include "platform/base/text.h"

namespace platform::detail {
namespace {

constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 10;
constexpr long kReadSize = 64 << 10;
constexpr size_t kMaxHeaderBytes = 256 << 10;
constexpr const char* kBodyTooLong = "the body is longer than allowed";

// A part that cannot be had leaves `text` null and gives an empty string. The result is copied
// before `owner` frees libcurl's memory.
std::string UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  curl_url_get(url, part, &text, 0);
  const std::unique_ptr<char, void (*)(void*)> owner(text, curl_free);
  return text ? text : "";
}

// "HTTP/1.1 404 Not Found"
HttpResponse ParseStatusLine(std::string_view line) {
  // Without a space `find` answers `npos`, which is clamped to the size so that `substr` does not
  // throw; the status is then 0. "HTTP/1.1 404 Not Found" gives 404 and "Not Found", while
  // "HTTP/1.1 200" has no reason left and takes "200" for it.
  const std::string_view rest = Trim(line.substr(std::min(line.find(' '), line.size())));
  const std::string_view digits = rest.substr(0, 3);
  const std::string_view reason = Trim(rest.substr(digits.size()));
  return {.status = ParseInteger<int>(digits).value_or(0),
          .reason = std::string(reason.empty() ? digits : reason)};
}

}  // namespace

HttpTransfer::HttpTransfer(CURLM* multi, std::shared_ptr<HttpMailbox> mailbox)
    : multi_(multi), mailbox_(std::move(mailbox)) {
  mailbox_->SetState(HttpState::Processing);
  // After either failure `IsOver` is true, and the worker drops the transfer at the end of its
  // next `Advance`.
  if (!SetUrl()) {
    End(HttpState::Error, "the URL is malformed");
  } else if (!Configure() || curl_multi_add_handle(multi_, handle_) != CURLM_OK) {
    End(HttpState::Error, "the request cannot be set up");
  }
}

HttpTransfer::~HttpTransfer() {
  // Leaving may flush what a pause has held back.
  ended_ = true;
  // The handle must leave the multi handle before it is freed. What it delivers on the way is
  // refused in `Callback`, because `ended_` is already set.
  curl_multi_remove_handle(multi_, handle_);
  curl_easy_cleanup(handle_);
}

// Gets back the `this` that `Configure` stored in the handle. The pointer stays good because a
// transfer cannot be copied and the worker keeps it in a list, whose elements do not move.
HttpTransfer& HttpTransfer::Of(CURL* handle) {
  void* transfer = nullptr;
  curl_easy_getinfo(handle, CURLINFO_PRIVATE, &transfer);
  return *static_cast<HttpTransfer*>(transfer);
}

void HttpTransfer::Resume() {
  if (!paused_ || mailbox_->IsFull()) return;
  // Cleared before libcurl is told to go on, since `curl_easy_pause` may call `OnBody` at once,
  // and that may pause again.
  paused_ = false;
  StartWindow();
  if (const CURLcode result = curl_easy_pause(handle_, CURLPAUSE_CONT)) Finish(result);
}

void HttpTransfer::CheckSilence(Time moment) {
  // The worker takes `moment` before it reads the sockets, so the window may have begun later. The
  // difference is then negative and stays below any positive time-out.
  if (paused_ || !window_start_ || moment - *window_start_ < mailbox_->options.request_timeout) {
    return;
  }
  End(HttpState::TimedOut, "the server is silent");
}

void HttpTransfer::StartWindow() {
  window_start_ = std::chrono::steady_clock::now();
  window_bytes_ = 0;
}

void HttpTransfer::NoteBytes(size_t count) {
  // Bytes beyond the mark are not carried into the next window. A server that only trickles, and
  // stays below the mark for a whole time-out, counts as silent.
  window_bytes_ += count;
  if (window_bytes_ >= HttpOptions::kLeastBytesPerTimeout) StartWindow();
}

// A transfer that a callback stopped comes through here too, with a write error; `End` ignores it,
// so a `Finished` set earlier stands.
void HttpTransfer::Finish(CURLcode result) {
  if (result == CURLE_OK) {
    End(HttpState::Finished);
  } else {
    // The connect time-out is the only one that libcurl keeps for us.
    End(result == CURLE_OPERATION_TIMEDOUT ? HttpState::ConnectionTimedOut : HttpState::Error,
        curl_easy_strerror(result));
  }
}

// The one entry from libcurl for headers and body. The unnamed parameter is the element size,
// which libcurl always gives as 1. Exceptions are caught here because they must not pass through
// libcurl's C code.
template <size_t (HttpTransfer::*Method)(ByteView)>
size_t HttpTransfer::Callback(char* data, size_t, size_t size, void* self) {
  auto& transfer = *static_cast<HttpTransfer*>(self);
  if (transfer.IsOver()) return CURL_WRITEFUNC_ERROR;
  transfer.NoteBytes(size);
  try {
    return (transfer.*Method)({data, size});
  } catch (const std::exception& error) {
    return transfer.End(HttpState::Error, error.what());
  }
}

// libcurl calls this when the connection stands and the request is about to be sent. Until then
// there is no window, and only the connect time-out applies.
int HttpTransfer::OnConnected(void* self, char*, char*, int, int) {
  static_cast<HttpTransfer*>(self)->StartWindow();
  return CURL_PREREQFUNC_OK;
}

bool HttpTransfer::Configure() {
  bool accepted = true;
  // After the first refusal the remaining options are skipped. `curl_easy_setopt` is variadic and
  // does not convert numbers, so each must arrive as a `long`.
  const auto set = [&](CURLoption option, auto value) {
    accepted = accepted && curl_easy_setopt(handle_, option, value) == CURLE_OK;
  };
  const HttpOptions& options = mailbox_->options;

  set(CURLOPT_PROTOCOLS_STR, kProtocols);
  set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  // A paused HTTP/2 stream goes on filling a buffer that we could not bound.
  set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
  set(CURLOPT_BUFFERSIZE, kReadSize);
  set(CURLOPT_NOSIGNAL, 1L);
  // Or giving up on a name lookup would hold up every other transfer until that lookup ends.
  set(CURLOPT_QUICK_EXIT, 1L);
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  if (options.head_only) set(CURLOPT_NOBODY, 1L);
  // An open range: 500 becomes "500-", from byte 500 to the end. The temporary string may go at
  // once, because libcurl copies it.
  if (options.range_start) set(CURLOPT_RANGE, (std::to_string(*options.range_start) + "-").c_str());

  set(CURLOPT_PRIVATE, this);
  set(CURLOPT_PREREQFUNCTION, &OnConnected);
  set(CURLOPT_PREREQDATA, this);
  set(CURLOPT_HEADERFUNCTION, &Callback<&HttpTransfer::OnHeaderLine>);
  set(CURLOPT_HEADERDATA, this);
  set(CURLOPT_WRITEFUNCTION, &Callback<&HttpTransfer::OnBody>);
  set(CURLOPT_WRITEDATA, this);
  return accepted;
}

bool HttpTransfer::SetUrl() {
  const std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), curl_url_cleanup);
  const std::string& text = mailbox_->options.url;
  // `c_str()` would end at an embedded null character and silently request a shorter URL.
  if (text.find('\0') != text.npos ||
      curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_ALLOW_SPACE | CURLU_URLENCODE)) {
    return false;
  }
  // To a proxy that the environment names, these would mean its own machine.
  const std::string host = UrlPart(url.get(), CURLUPART_HOST);
  if (host == "localhost" || host == "127.0.0.1") curl_easy_setopt(handle_, CURLOPT_PROXY, "");
  // Requests the parsed and encoded form, not the caller's text: a space in the path goes out as
  // %20.
  return !curl_easy_setopt(handle_, CURLOPT_URL, UrlPart(url.get(), CURLUPART_URL).c_str());
}

size_t HttpTransfer::OnHeaderLine(ByteView line) {
  // Never reset, so the limit covers the headers of all redirects and the trailers together.
  header_bytes_ += line.size();
  if (header_bytes_ > kMaxHeaderBytes) return End(HttpState::Error, "the headers are too long");
  // A trailer, which comes when the main thread may already be reading the response.
  if (in_body_) return line.size();

  HttpResponse& response = mailbox_->response;
  // Each answer in a chain of redirects begins with its own status line, which replaces the whole
  // response and so discards the headers of the one before.
  if (ToUpper(line.substr(0, 5)) == "HTTP/") {
    response = ParseStatusLine(line);
  } else if (const size_t colon = line.find(':'); colon != line.npos) {
    response.headers[ToLower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
  } else if (Trim(line).empty() && response.status >= 400) {
    // Nobody reads an error's body, so nobody shall wait for it.
    return End(HttpState::Finished);
  }
  return line.size();
}

size_t HttpTransfer::OnBody(ByteView bytes) {
  if (!mailbox_->response.IsSuccess()) return End(HttpState::Finished);
  // Set once, since libcurl delivers the same bytes again after a pause. `BeginBody` may itself
  // end the transfer, hence the check that follows.
  if (!std::exchange(in_body_, true)) BeginBody();
  if (ended_) return CURL_WRITEFUNC_ERROR;

  const HttpOptions& options = mailbox_->options;
  if (options.fragment_size > 0) {
    paused_ = mailbox_->IsFull();
    // Nothing has been stored yet: libcurl keeps these bytes and hands them over again after
    // `Resume`.
    if (paused_) return CURL_WRITEFUNC_PAUSE;
  } else if (mailbox_->response.body.size() + bytes.size() > options.body_limit) {
    // Checked for each piece as well, because the server may not have announced a length.
    return End(HttpState::Error, kBodyTooLong);
  }
  mailbox_->PutBody(bytes);
  return bytes.size();
}

void HttpTransfer::BeginBody() {
  curl_off_t announced = -1;
  curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  // libcurl answers -1 for an unknown length, which is passed on as 0.
  const auto length = static_cast<uint64_t>(std::max<curl_off_t>(announced, 0));
  mailbox_->SetExpected(length);
  if (mailbox_->options.fragment_size > 0) return;
  if (length > mailbox_->options.body_limit) {
    End(HttpState::Error, kBodyTooLong);
  } else {
    // Reserved only after the limit check, so an announced length cannot claim more memory than
    // the limit.
    mailbox_->response.body.reserve(length);
  }
}

size_t HttpTransfer::End(HttpState state, std::string error) {
  if (!std::exchange(ended_, true)) {
    // The text is stored before the state, so that it is in place when the end is announced.
    mailbox_->error = std::move(error);
    mailbox_->SetState(state);
  }
  return CURL_WRITEFUNC_ERROR;
}

}  // namespace platform::detail
