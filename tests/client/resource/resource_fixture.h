/*
 * Gives resource tests a sandboxed app folder with a few small bundles in it, and short ways to
 * load, read and count. A test calls Start() first, since it writes the bundles and then
 * initialises the resource manager that the other helpers rely on.
 */
#pragma once

#include "client/core/qv_logger.h"
#include "client/resource/asset_bundle_manager.h"
#include "client/resource/resource_manager.h"
#include "tests/support/content.h"
#include "tests/support/sandbox.h"

/// "A/hero.txt" and "A/sword.txt" lie in "hero.ab", which depends on "common.ab".
class ResourceFixture : public support::Sandbox {
 protected:
  using Item = std::shared_ptr<ResourceItem>;

  ResourceFixture() { QVLib::QVLogger::Instance().Init(); }

  /// Packages the content with `more`, and starts the resource manager.
  void Start(const std::vector<support::TestBundle>& more = {}) {
    content.insert(content.end(), more.begin(), more.end());
    support::WriteContent(App("Contents"), content);
    resources.Initialize();
    // What initialisation logs is dropped, so a test's expectations on the console begin with its
    // own actions.
    ClearConsole();
  }

  Item Load(const std::string& path, EUnloadResType policy = EUnloadResType::None,
            float expiry = 180) {
    return resources.LoadResource<platform::TextAsset>(path, policy, expiry);
  }

  static std::string TextOf(const Item& item) {
    return item && item->RawObj ? item->RawObj.As<platform::TextAsset>()->Data() : "no asset";
  }

  /// Of a bundle that can be loaded.
  int References(const std::string& bundle) {
    // Asking for the count takes a reference itself, hence the minus one, and the unload below
    // gives it back. A bundle held by one loaded item reads 2 here and yields 1.
    const int count = bundles.LoadFromFile(bundle)->ReferenceCount - 1;
    bundles.UnloadAssetBundle(bundle);
    return count;
  }

  std::vector<support::TestBundle> content{
      {"hero.ab", {{"A/hero.txt", "hero"}, {"A/sword.txt", "sword"}}, {"common.ab"}},
      {"common.ab", {{"A/common.txt", "common"}}},
      support::ShaderVariantsBundle()};
  ResourceManager& resources = ResourceManager::Instance();
  AssetBundleManager& bundles = AssetBundleManager::Instance();
};
