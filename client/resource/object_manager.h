#pragma once

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/resource/resource_manager.h"
#include "client/resource/resource_object.h"

/// The instance is null when the template could not be loaded.
using ResInstantiateCallback = std::function<void(
    const platform::Ref<platform::SceneObject>& instance, const std::any& param1)>;

/// One caller who waits for an instance.
struct AsyncInstantiateCallback {
  ResInstantiateCallback fnResInstantiateCallback;
  platform::Ref<platform::Transform> Parent;
  std::any Param1;

  void Reset() { *this = {}; }
};

namespace ZR {

/// Makes scene objects from templates, tracks them, and keeps released ones to hand out again,
/// oldest first. An instance keeps its local placement under its parent. A callback that throws is
/// an error line. Main thread only.
///
/// Asking for a tracked instance while the manager is not initialised throws `std::logic_error`.
class ObjectManager : public QVLib::QVSingleton<ObjectManager> {
 public:
  using Object = platform::Ref<platform::SceneObject>;
  using Parent = platform::Ref<platform::Transform>;
  using Record = std::shared_ptr<ResourceObject>;

  /// Called for every component of a released instance, inactive ones included, before it is
  /// activated for its next use. The platform's own components come too: every component here is a
  /// class of the same base, so a game picks out its own by a cast to its own class or interface,
  /// which the hook's plain argument needs anyway, and passes over the rest.
  std::function<void(const platform::Ref<platform::Component>&)> ResetChildEventHandler;

  /// After `ResourceManager::Initialize`, whose record pools it uses.
  void Initialize();

  /// Destroys every tracked and every released instance. Those still loading are answered with
  /// null.
  void Terminate();

  /// Null when the template cannot be had now.
  Object Instantiate(const std::string& strPrefabPath, Parent parent = nullptr,
                     float fExpireTime = ResourceManager::DEFAULT_EXPIRE_TIME);

  /// Calls back once, inside this call when a released instance or the template is at hand. Missing
  /// bundles are downloaded first.
  void InstantiateAsync(const std::string& strPrefabPath, Parent parent, ELoadRequestPrior prior,
                        ResInstantiateCallback fnResInstantiateCallback, std::any param1 = {},
                        QVLib::ResDownloadPrepareCallback fnResDownloadPrepareCallback = {},
                        std::any downloadPrepareParam = {}, bool bIgnoreDownload = false,
                        QVLib::EDownloadPrority downloadPrority = QVLib::EDownloadPrority::High);

  /// The same, but it never downloads.
  void InstantiateLocalAsync(const std::string& strPrefabPath, Parent parent,
                             ELoadRequestPrior prior,
                             ResInstantiateCallback fnResInstantiateCallback, std::any param1 = {});

  /// An instance that is not tracked and cannot be released; its template stays loaded.
  Object InstantiateWithoutCache(const std::string& strPrefabPath, Parent parent = nullptr);

  /// Deactivates the instance and keeps it for reuse. One that is not tracked is an error line.
  void ReleaseObject(const Object& go);

  /// Destroys the instance instead.
  void ReleaseObjectImmediate(const Object& go);

  /// For the game logic to call every frame: destroys the released instances whose template has
  /// expired.
  void OnUpdate();

  /// Writes the instances that have not been released to the console.
  void CheckResourceInfomation() const;

  /// Takes the oldest released record of the path, with its instance reset and active if that still
  /// exists. Null when there is none.
  Record GetResourceObjectFromRecyclePool(const std::string& strPath);

  /// Runs `ResetChildEventHandler` over the object's tree.
  void ResetObject(const Object& cloneObject);

 protected:
  void ResetObject(const ResourceObject& resourceObject);
  void ResetChild(const platform::Transform& cloneTrans);
  void OnAsyncInstantiateLoadFinish(const std::shared_ptr<ResourceItem>& resourceItem,
                                    const std::any& param1);

 private:
  Record TakeReusable(const std::string& strPath);
  Record MakeRecord(const std::shared_ptr<ResourceItem>& item);
  Object HandOut(const Record& record, const Parent& parent);
  Record TakeBack(const Object& go);
  void Discard(const Record& record);

  /// Answers the caller with a released instance. When there is none, `load` is to start the load
  /// of the template with the callback and the parameter that it is given.
  void ReuseOrLoad(const std::string& strPath, AsyncInstantiateCallback caller,
                   const std::function<void(ResLoadCallback, std::any)>& load);

  std::shared_ptr<ClassObjectPool<ResourceObject>> m_ResourceObjectClassPool;
  std::shared_ptr<ClassObjectPool<AsyncInstantiateCallback>> m_AsyncInstantiateCallbackClassPool;
  // By instance id, which is the order of creation.
  std::map<int, Record> m_ResourceObjectCacheDict;
  std::unordered_map<std::string, std::deque<Record>> m_ResourceObjectRecyclePool;
  std::vector<platform::Ref<platform::Component>> m_TempComponentList;
  bool m_bIsInitialize = false;
  float m_IntervalTimer = 0;
};

}  // namespace ZR
