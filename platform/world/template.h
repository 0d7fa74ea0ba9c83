#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json_mapping.h"
#include "platform/world/scene_object.h"

namespace platform {

/// Finds the asset at a path; null when there is none.
using AssetFinder = std::function<Ref<Object>(const std::string& path)>;

/// An asset that describes a tree of scene objects, in JSON:
///
///     {"name": "Tile", "active": true, "layer": 0,
///      "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
///      "components": [{"type": "SimpleRotator", "speed": 30}],
///      "children": [{"name": "Top"}]}
///
/// Only "name" is required. A component's other members are its fields. A field refers to an asset
/// as {"asset": PATH}, and to an object of the same template, or a component on it, as
/// {"object": PATH}, where the path leads down from the root and "" is the root itself.
///
/// A scene is {"objects": [ROOT, ...]}, and its paths begin with a root's name.
class Template final : public Object {
 public:
  /// Both throw `JsonError` for a malformed text. The assets it refers to are taken now, so the
  /// template stays usable when their bundles are gone.
  static Ref<Template> Parse(std::string_view text, const AssetFinder& find_asset);
  static Ref<Template> ParseScene(std::string_view text, const AssetFinder& find_asset);

  /// Makes the objects, as roots, and answers the first. An unknown component or a field that
  /// cannot be set is one error line each, and the rest is still made.
  Ref<SceneObject> Clone() const;

 private:
  struct Node {
    std::string name;
    bool active = true;
    int layer = 0;
    Vector3 position{0};
    Vector3 rotation{0};
    Vector3 scale{1};
    std::vector<Json> components;
    std::vector<Node> children;

    PLATFORM_JSON_FIELDS(name, active, layer, position, rotation, scale, components, children)
  };
  class Builder;

  static Ref<Template> Make(const Json::Array& roots, bool is_scene, const AssetFinder& find_asset);
  void Prepare(const Node& node, const AssetFinder& find_asset);
  void TakeAssets(const Json& value, const AssetFinder& find_asset);

  std::vector<Node> roots_;
  std::map<std::string, Ref<Object>> assets_;
  bool is_scene_ = false;
};

}  // namespace platform
