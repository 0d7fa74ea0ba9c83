#pragma once

#include <string>
#include <unordered_map>

#include "platform/content/assets.h"

namespace QVLib::UI {

/// Sprites by key.
class UISpriteAtlas {
 public:
  /// The first sprite under a key stays.
  void AddSprite(const std::string& key, const platform::Ref<platform::Sprite>& sprite) {
    dic.try_emplace(key, sprite);
  }

  /// Null for an unknown key.
  platform::Ref<platform::Sprite> GetSprite(const std::string& key) const {
    const auto found = dic.find(key);
    return found == dic.end() ? nullptr : found->second;
  }

 private:
  std::unordered_map<std::string, platform::Ref<platform::Sprite>> dic;
};

}  // namespace QVLib::UI
