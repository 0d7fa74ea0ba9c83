/*
 * Warms up the shader variants and swaps the shaders on characters' materials. Both outline
 * methods go through SwitchShader, which loads its shader on first use into the member it is given
 * and then walks the materials. A counter shared by both directions decides when unused assets are
 * swept.
 */
#include "client/resource/shader_manager.h"

#include "client/resource/asset_bundle_manager.h"
#include "client/resource/resource_manager.h"
#include "platform/device/console.h"
#include "platform/stage/skinned_mesh_renderer.h"

namespace {

constexpr const char* kVariantsPath = "Assets/Contents/Shaders/ShaderVariants.shadervariants";
// The blank before the extension is part of both names.
constexpr const char* kOutlinePath =
    "Assets/Brimlow/UNLIT/Shaders/Shader Library/BrimlowUNLIT Color Diffuse Outline .shader";
constexpr const char* kNoOutlinePath =
    "Assets/Brimlow/UNLIT/Shaders/Shader Library/BrimlowUNLIT Color Diffuse .shader";

}  // namespace

void ShaderManager::WarmUp() {
  m_ReourceItem = ResourceManager::Instance().LoadResource<platform::ShaderVariantCollection>(
      kVariantsPath, EUnloadResType::Time, ResourceManager::DEFAULT_EXPIRE_TIME);
  if (!m_ReourceItem || !m_ReourceItem->BundleItem || !m_ReourceItem->BundleItem->Bundle) return;
  m_ShaderVariantCollection = m_ReourceItem->RawObj.As<platform::ShaderVariantCollection>();
  if (!m_ShaderVariantCollection) return;

  platform::Console::Info("Shader WarmUp");
  m_ReourceItem->BundleItem->Bundle->LoadAllAssets();
  m_ShaderVariantCollection->WarmUp();
}

void ShaderManager::ShowOutline(const platform::Ref<platform::SceneObject>& obj) {
  SwitchShader(*obj, m_OutlineShader, kOutlinePath);
}

void ShaderManager::HideOutline(const platform::Ref<platform::SceneObject>& obj) {
  SwitchShader(*obj, m_NoOutlineShader, kNoOutlinePath);
}

void ShaderManager::SwitchShader(const platform::SceneObject& obj,
                                 platform::Ref<platform::Shader>& shader, const char* shaderPath) {
  // Checked before the switch, so the sweep comes one call late: with 40 materials a call, the
  // counter reaches 120 after the third, and the fourth sweeps, starts from 0 and ends at 40.
  // Exactly 100 does not sweep yet.
  CheckIfUnloadReseource();
  if (!shader) {
    shader = ResourceManager::Instance().Load<platform::Shader>(
        shaderPath, EUnloadResType::Time, ResourceManager::DEFAULT_EXPIRE_TIME);
  }
  for (const auto& renderer :
       obj.ComponentsInTree<platform::SkinnedMeshRenderer>(platform::Inactive::Include)) {
    for (const auto& material : renderer->Materials()) {
      // Empty material slots are counted too.
      ++m_nInstantiatedCounter;
      if (material) material->SetShader(shader);
    }
  }
}

void ShaderManager::CheckIfUnloadReseource() {
  if (m_nInstantiatedCounter <= MAX_INSTANTIATED_NUM) return;
  ResourceManager::Instance().UnloadUnusedAssets();
  m_nInstantiatedCounter = 0;
  QVLib::QVLogger::LogWarning("材质球实例化数量超标，执行内存清除");
}
