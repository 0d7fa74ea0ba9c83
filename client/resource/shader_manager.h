#pragma once

#include <memory>

#include "client/core/qv_singleton.h"
#include "client/resource/resource_item.h"
#include "platform/base/math.h"
#include "platform/stage/shader_variant_collection.h"
#include "platform/world/scene_object.h"

/// Warms up the content's shaders, and switches characters' outlines on and off. Main thread only.
class ShaderManager : public QVLib::QVSingleton<ShaderManager> {
 public:
  static constexpr int MAX_INSTANTIATED_NUM = 100;
  static constexpr platform::Color kShowOutlineColor = platform::kBlack;
  static constexpr platform::Color kHideOutlineColor = platform::kClear;

  /// Loads the shader-variant collection for good. Only one that comes from a bundle is warmed up.
  void WarmUp();

  /// Put every material of the skinned meshes in the object's tree, active or not, on the shader
  /// with or without the outline.
  void ShowOutline(const platform::Ref<platform::SceneObject>& obj);
  void HideOutline(const platform::Ref<platform::SceneObject>& obj);

  /// Asks for a sweep of unused assets once the switches have made too many copies of materials.
  void CheckIfUnloadReseource();

 private:
  void SwitchShader(const platform::SceneObject& obj, platform::Ref<platform::Shader>& shader,
                    const char* shaderPath);

  std::shared_ptr<ResourceItem> m_ReourceItem;
  platform::Ref<platform::ShaderVariantCollection> m_ShaderVariantCollection;
  int m_nInstantiatedCounter = 0;
  platform::Ref<platform::Shader> m_OutlineShader;
  platform::Ref<platform::Shader> m_NoOutlineShader;
};
