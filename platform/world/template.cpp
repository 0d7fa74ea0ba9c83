/*
 * Turns JSON text into a checked tree of nodes, and that tree into scene objects as often as
 * `Clone` is called. `Make` fills the nodes, `Prepare` checks them and gathers their assets, and a
 * `Builder` made for one `Clone` does the rest in passes. Malformed structure throws while
 * parsing; an unknown component or a bad field becomes an error line while cloning. The builder
 * points into the template's nodes, which therefore have to stay until the fields and switches are
 * set.
 */
#include "platform/world/template.h"

#include <fmt/core.h>

#include "platform/device/console.h"
#include "platform/world/type_registry.h"

namespace platform {

// Makes all objects first, then sets all fields, and only then activates the roots, so that a field
// can refer to any object and `OnCreate` finds everything in place.
class Template::Builder {
 public:
  explicit Builder(const Template& source) : source_(source) {}

  Ref<SceneObject> Build() {
    for (const Node& node : source_.roots_) roots_.push_back(MakeTree(node, nullptr));
    for (const auto& [component, description] : components_) SetFields(*component, *description);
    // `OnCreate` may destroy the template, or any of the objects.
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->active_ = source_.roots_[i].active;
    // From here on nothing reads the template. A root may already be null, as the refresh of an
    // earlier one can destroy it.
    for (const auto& root : roots_) {
      if (root) root->Refresh();
    }
    return roots_.empty() ? nullptr : roots_.front();
  }

 private:
  Ref<SceneObject> MakeTree(const Node& node, const Ref<Transform>& parent) {
    const auto object = SceneObject::Create(node.name, parent);
    // Roots stay off until the fields are set, whatever the node says, which keeps the whole tree
    // inactive; children can take their own switch at once.
    object->active_ = parent && node.active;
    object->SetLayer(node.layer);
    const Ref<Transform> transform = object->Transform();
    transform->SetLocalPosition(node.position);
    transform->SetLocalAngles(node.rotation);
    transform->SetLocalScale(node.scale);

    for (const Json& description : node.components) {
      const std::string& name = description.At("type").AsString();
      const Type* type = Type::Find(name);
      if (const auto component = type ? type->Create().As<Component>() : nullptr) {
        object->Attach(component);
        components_.emplace_back(component, &description);
      } else {
        Console::Error(fmt::format("{}: there is no component {}", object->Path(), name));
      }
    }
    for (const Node& child : node.children) MakeTree(child, transform);
    return object;
  }

  void SetFields(Component& component, const Json& description) const {
    const ReferenceResolver resolve = [this](const Json& reference) { return Resolve(reference); };
    for (const auto& [field, value] : description.AsObject()) {
      if (field == "type") continue;
      try {
        Type::Of(component)->SetField(component, field, value, resolve);
      } catch (const std::exception& error) {
        Console::Error(fmt::format("{}: cannot set {}.{}: {}", component.Owner()->Path(),
                                   description.At("type").AsString(), field, error.what()));
      }
    }
  }

  std::vector<Ref<Object>> Resolve(const Json& reference) const {
    if (const Json* path = reference.Find("asset")) {
      // A null entry is an asset the finder did not know at parsing; it shows up here, as an error
      // of the field that refers to it.
      const Ref<Object>& asset = source_.assets_.at(path->AsString());
      if (!asset) throw std::invalid_argument("there is no asset " + path->AsString());
      return {asset};
    }
    const std::string& path = reference.At("object").AsString();
    const Ref<Transform> transform = FindObject(path);
    if (!transform) throw std::invalid_argument("there is no object " + path);
    // The path names an object, but the field may want its transform or a component, so the answer
    // offers them all for the caller to choose from.
    std::vector<Ref<Object>> candidates{transform->Owner(), transform};
    for (const auto& component : transform->Owner()->Components()) candidates.push_back(component);
    return candidates;
  }

  Ref<Transform> FindObject(std::string_view path) const {
    const auto below = [](const Ref<SceneObject>& root, std::string_view rest) {
      return rest.empty() ? root->Transform() : root->Transform()->Find(rest);
    };
    if (!source_.is_scene_) return below(roots_.front(), path);
    const std::string_view root_name = path.substr(0, path.find('/'));
    for (const auto& root : roots_) {
      if (root->Name() == root_name) {
        // For "Canvas/Page/Text" the root name has 6 characters and the rest starts at 7:
        // "Page/Text". For "Canvas" alone, `min` gives 6 instead of 7, so the rest is empty and
        // means the root; `substr(7)` would throw.
        return below(root, path.substr(std::min(root_name.size() + 1, path.size())));
      }
    }
    return nullptr;
  }

  const Template& source_;
  std::vector<Ref<SceneObject>> roots_;
  std::vector<std::pair<Ref<Component>, const Json*>> components_;
};

Ref<Template> Template::Parse(std::string_view text, const AssetFinder& find_asset) {
  return Make(Json::Array(1, Json::Parse(text)), false, find_asset);
}

Ref<Template> Template::ParseScene(std::string_view text, const AssetFinder& find_asset) {
  return Make(Json::Parse(text).At("objects").AsArray(), true, find_asset);
}

Ref<SceneObject> Template::Clone() const { return Builder(*this).Build(); }

Ref<Template> Template::Make(const Json::Array& roots, bool is_scene,
                             const AssetFinder& find_asset) {
  const auto made = MakeObject<Template>();
  made->is_scene_ = is_scene;
  for (const Json& root : roots) {
    FromJson(root, made->roots_.emplace_back());
    made->Prepare(made->roots_.back(), find_asset);
  }
  return made;
}

void Template::Prepare(const Node& node, const AssetFinder& find_asset) {
  if (node.name.empty()) throw JsonError("an object has no name");
  // `SetLayer` throws for the same values; checking here keeps `Clone` from failing halfway.
  if (node.layer < 0 || node.layer > 31) throw JsonError(node.name + ": the layer is not 0 to 31");
  for (const Json& component : node.components) {
    const Json* type = component.IsObject() ? component.Find("type") : nullptr;
    // `MakeTree` reads the type without a check and relies on this one.
    if (!type || !type->IsString()) throw JsonError(node.name + ": a component has no type");
    for (const auto& field : component.AsObject()) TakeAssets(field.second, find_asset);
  }
  for (const Node& child : node.children) Prepare(child, find_asset);
}

void Template::TakeAssets(const Json& value, const AssetFinder& find_asset) {
  // Arrays are searched at any depth; an object counts only by its own "asset" member.
  if (value.IsArray()) {
    for (const Json& item : value.AsArray()) TakeAssets(item, find_asset);
  } else if (const Json* path = value.IsObject() ? value.Find("asset") : nullptr) {
    // Null results are kept as well, so the finder is asked once for each path.
    if (!assets_.contains(path->AsString()))
      assets_[path->AsString()] = find_asset(path->AsString());
  }
}

}  // namespace platform
