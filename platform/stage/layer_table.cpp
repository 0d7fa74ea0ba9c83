/*
 * Finds a layer's number as the position of its name in a list that is read once, at the first
 * lookup.
 */
#include "platform/stage/layer_table.h"

#include <algorithm>
#include <vector>

#include "platform/base/json_mapping.h"
#include "platform/content/builtin_resources.h"
#include "platform/device/console.h"

namespace platform {
namespace {

std::vector<std::string> ReadNames() {
  const auto table = BuiltinResources::LoadFile("Layers.json").As<TextAsset>();
  if (!table) return {"Default"};
  try {
    std::vector<std::string> names;
    FromJson(Json::Parse(table->Text()), names);
    // 32 names pass, as layers 0 to 31; with a 33rd the catch below drops the whole table.
    if (names.size() > 32) throw JsonError("there are more than 32 layers");
    return names;
  } catch (const JsonError& error) {
    Console::Error(std::string("Cannot read Layers.json: ") + error.what());
    return {};
  }
}

}  // namespace

std::optional<int> LayerTable::Find(const std::string& name) {
  // The application package never changes.
  static const std::vector<std::string> names = ReadNames();
  const auto found = std::find(names.begin(), names.end(), name);
  // An unnamed layer keeps its number but cannot be found: in ["Default", "", "Water"], "Water" is
  // 2.
  if (name.empty() || found == names.end()) return std::nullopt;
  return static_cast<int>(found - names.begin());
}

}  // namespace platform
