/*
 * Ties the material's asset fields to its members, and implements reading and copying its
 * properties.
 */
#include "platform/stage/material.h"

#include "platform/world/type_registry.h"

namespace platform {

const Registration<Material> kMaterial("Material");

void Material::Describe(Type& type) {
  type.Field("shader", &Material::shader_)
      .Field("floats", &Material::floats_)
      .Field("vectors", &Material::vectors_);
}

float Material::GetFloat(const std::string& name) const {
  const auto found = floats_.find(name);
  // Uses `find` because `[]` would add the missing name, which a const map does not allow.
  return found == floats_.end() ? 0 : found->second;
}

Vector4 Material::GetVector(const std::string& name) const {
  const auto found = vectors_.find(name);
  return found == vectors_.end() ? Vector4(0) : found->second;
}

Ref<Material> Material::Copy() const {
  const auto copy = MakeObject<Material>();
  copy->SetName(Name());
  copy->shader_ = shader_;
  // The maps are duplicated, so a property set on one material later does not show in the other.
  copy->floats_ = floats_;
  copy->vectors_ = vectors_;
  return copy;
}

}  // namespace platform
