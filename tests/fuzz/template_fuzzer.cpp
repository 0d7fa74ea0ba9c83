#include "platform/content/builtin_resources.h"
#include "platform/world/frame.h"
#include "platform/world/template.h"
#include "tests/fuzz/harness.h"

// The input is a template or a scene. Its objects are made, live for some frames, and go.

namespace {

using fuzz::Require;
using platform::Ref;
using platform::SceneObject;
using platform::Template;

Ref<Template> Read(std::string_view text) {
  try {
    const platform::Json json = platform::Json::Parse(text);
    // That component would start the whole client, with its connections.
    if (json.Text().find("\"Launcher\"") != std::string::npos) return nullptr;
    const auto parse = json.Find("objects") ? Template::ParseScene : Template::Parse;
    return parse(text, platform::BuiltinResources::LoadFile);
  } catch (const platform::JsonError&) {
    return nullptr;
  }
}

}  // namespace

void fuzz::Run(platform::ByteView input) {
  const HeapLimit limit((4 << 20) + 2048 * input.size());
  const Ref<Template> source = Read(input);
  if (!source) return;

  const Ref<SceneObject> root = source->Clone();
  std::vector<Ref<platform::Component>> components;
  if (root) components = root->ComponentsInTree<platform::Component>(platform::Inactive::Include);
  for (const double seconds : {0.0, 1.0 / 64, 0.5, 4.0}) platform::RunFrame(seconds);

  platform::DestroyWorld();
  Require(!root, "an object goes with the scene");
  for (const auto& component : components) Require(!component, "a component goes with its object");
}
