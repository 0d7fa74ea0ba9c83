/*
 * Registers the collection as an asset type and ties its "shaders" list to the member.
 */
#include "platform/stage/shader_variant_collection.h"

#include "platform/world/type_registry.h"

namespace platform {

const Registration<ShaderVariantCollection> kShaderVariantCollection("ShaderVariantCollection");

void ShaderVariantCollection::Describe(Type& type) {
  type.Field("shaders", &ShaderVariantCollection::shaders_);
}

}  // namespace platform
