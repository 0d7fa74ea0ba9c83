#pragma once

#include <functional>
#include <memory>

#include "platform/world/routine.h"

namespace platform {

/// The stepped load of one asset: `co_await` it, then take `Asset`. The work is done in the frame
/// after the one that began to wait.
class AssetRequest {
 public:
  explicit AssetRequest(std::function<Ref<Object>()> load) : load_(std::move(load)) {}

  /// Null when the asset was not found, and before the wait is over.
  const Ref<Object>& Asset() const { return *asset_; }

  Wait operator co_await() const {
    return Wait([load = load_, asset = asset_] {
      *asset = load();
      return true;
    });
  }

 private:
  std::function<Ref<Object>()> load_;
  std::shared_ptr<Ref<Object>> asset_ = std::make_shared<Ref<Object>>();
};

}  // namespace platform
