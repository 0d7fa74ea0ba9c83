#include "platform/content/file_fetch.h"

#include <system_error>

#include "platform/base/files.h"

namespace platform {

FileFetch FileFetch::Read(const std::string& url) {
  FileFetch fetch;
  try {
    fetch.data_ = ReadFile(url);
  } catch (const std::system_error& error) {
    fetch.error_ = error.what();
  }
  return fetch;
}

Routine FileFetch::ReadAsync(std::string url, FileFetch* fetch) {
  co_await NextFrame();
  *fetch = Read(url);
}

}  // namespace platform
