#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "client/resource/resource_item.h"

/// The queue of an asynchronous load. `Max` is their number and no priority.
enum class ELoadRequestPrior { High, Middle, Low, Max };

/// One caller who waits for a load.
struct AsyncLoadCallback {
  ResLoadCallback OnAsyncLoadFinish;
  std::any Param1;
};

/// The request for one path, with everyone who waits for it in order of arrival.
struct AsyncLoadResItem {
  std::vector<std::shared_ptr<AsyncLoadCallback>> CallbackList;
  std::string Path;
  EUnloadResType UnloadResType = EUnloadResType::None;
  float ExpireTime = 0;
  platform::AssetType ResType;
  ELoadRequestPrior Prior = ELoadRequestPrior::High;

  void Reset() { CallbackList.clear(); }
};
