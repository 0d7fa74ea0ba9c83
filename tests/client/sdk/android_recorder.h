#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/device/android.h"
#include "tests/support/sandbox.h"

namespace support {

/// An Android object that writes down its calls as `name('text', 7)`.
class AndroidRecorder {
 public:
  void Define(const std::string& name, const platform::AndroidValue& answer = {}) {
    object->Define(name, [this, name, answer](const platform::AndroidArguments& arguments) {
      std::string list;
      for (const auto& argument : arguments) {
        const auto* text = std::get_if<std::string>(&argument);
        if (!list.empty()) list += ", ";
        list += text ? "'" + *text + "'" : std::to_string(std::get<int>(argument));
      }
      calls_.push_back(name + "(" + list + ")");
      return answer;
    });
  }

  void DefineFailing(const std::string& name, const std::string& error) {
    object->Define(name, [error](auto&) -> bool { throw std::runtime_error(error); });
  }

  /// The calls since the last time.
  Lines TakeCalls() { return std::exchange(calls_, {}); }

  const std::shared_ptr<platform::AndroidObject> object =
      std::make_shared<platform::AndroidObject>();

 private:
  Lines calls_;
};

}  // namespace support
