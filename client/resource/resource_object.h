#pragma once

#include <memory>
#include <string>

#include "client/resource/resource_item.h"
#include "platform/world/scene_object.h"

/// One instance of a template, with the reference that it holds on the template's item.
class ResourceObject {
 public:
  /// The instance lies in a recycle list.
  bool IsPooled = false;
  /// The real time at which `ObjectManager::Instantiate` last handed it out.
  float LastUseTime = 0;

  const std::string& Path() const { return m_Path; }
  void SetPath(std::string path) { m_Path = std::move(path); }

  const platform::Ref<platform::SceneObject>& CloneObject() const { return m_CloneObject; }
  void SetCloneObject(platform::Ref<platform::SceneObject> go) { m_CloneObject = std::move(go); }

  const std::shared_ptr<ResourceItem>& ResItem() const { return m_ResItem; }
  void SetResItem(std::shared_ptr<ResourceItem> item) { m_ResItem = std::move(item); }

  /// Gives the reference back, destroys the instance, and resets the record.
  void Unload();

  /// Only forgets them.
  void Reset();

 private:
  std::string m_Path;
  platform::Ref<platform::SceneObject> m_CloneObject;
  std::shared_ptr<ResourceItem> m_ResItem;
};
