#pragma once

#include <map>
#include <string>

#include "platform/base/math.h"
#include "platform/content/assets.h"

namespace platform {

/// A shader with named properties. As an asset:
///
///     {"type": "Material", "shader": {"asset": PATH},
///      "floats": {"_Cutoff": 0.5}, "vectors": {"_Center": [0, 0, 0, 0]}}
class Material final : public Object {
 public:
  static void Describe(Type& type);

  const Ref<platform::Shader>& Shader() const { return shader_; }
  void SetShader(Ref<platform::Shader> shader) { shader_ = std::move(shader); }

  /// A property that was never set reads as zero.
  float GetFloat(const std::string& name) const;
  Vector4 GetVector(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  void SetVector(const std::string& name, Vector4 value) { vectors_[name] = value; }

  /// A new material with the same name, shader and properties.
  Ref<Material> Copy() const;

 private:
  Ref<platform::Shader> shader_;
  std::map<std::string, float> floats_;
  std::map<std::string, Vector4> vectors_;
};

}  // namespace platform
