/*
 * Serves the typed getters and setters from one in-memory map of JSON values, loaded when the
 * Store is first made. A changed value rewrites the whole file from that map, while later reads
 * stay in memory.
 */
#include "platform/device/preferences.h"

#include <map>

#include "platform/base/files.h"
#include "platform/base/immortal.h"
#include "platform/base/json_mapping.h"
#include "platform/device/console.h"
#include "platform/device/device.h"

namespace platform {
namespace {

class Store {
 public:
  Store() {
    if (!FileExists(path_)) return;
    try {
      FromJson(Json::Parse(ReadFile(path_)), values_);
    } catch (const std::exception& error) {
      Console::Error("Ignoring the damaged preferences in " + path_ + ": " + error.what());
    }
  }

  // A missing key gives a null Json, so Has treats a stored null as absent and the getters reach
  // their fallback.
  Json Get(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? Json() : found->second;
  }

  void Set(const std::string& key, Json value) {
    if (Get(key) == value) return;
    values_[key] = std::move(value);
    RunGuarded([&] { ReplaceFile(path_, ToJson(values_).Text(true)); });
  }

 private:
  // Fixed at the first use of the store, so data_folder must be set before that.
  std::string path_ = Device::Current().data_folder + "/Preferences.json";
  std::map<std::string, Json> values_;
};

}  // namespace

bool Preferences::Has(const std::string& key) { return !Immortal<Store>().Get(key).IsNull(); }

int Preferences::GetInt(const std::string& key, int fallback) {
  const Json value = Immortal<Store>().Get(key);
  // A stored 3000000000 does not fit a 32-bit int and gives the fallback rather than a wrapped
  // number.
  const bool fits = value.IsInteger() && std::in_range<int>(value.AsInteger());
  return fits ? static_cast<int>(value.AsInteger()) : fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
  const Json value = Immortal<Store>().Get(key);
  return value.IsString() ? value.AsString() : fallback;
}

void Preferences::SetInt(const std::string& key, int value) { Immortal<Store>().Set(key, value); }

void Preferences::SetString(const std::string& key, const std::string& value) {
  Immortal<Store>().Set(key, value);
}

}  // namespace platform
