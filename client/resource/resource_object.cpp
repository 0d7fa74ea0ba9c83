#include "client/resource/resource_object.h"

#include "client/resource/resource_manager.h"

void ResourceObject::Unload() {
  ResourceManager::Instance().ReleaseResource(m_ResItem);
  const auto instance = m_CloneObject;
  // Reset first: the instance's last callbacks may come back to this record.
  Reset();
  if (instance) instance->DestroyNow();
}

void ResourceObject::Reset() {
  m_Path.clear();
  m_CloneObject = nullptr;
  m_ResItem = nullptr;
  IsPooled = false;
}
