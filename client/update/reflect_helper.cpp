#include "client/update/reflect_helper.h"

#include <stdexcept>

#include "client/resource/resource_manager.h"
#include "platform/base/digest.h"
#include "platform/base/text.h"

namespace QVLib {
namespace {

size_t FillerLength(const std::string& text) {
  const int length = platform::ParseInteger<int>(text).value_or(-1);
  if (length < 0) throw std::invalid_argument("\"" + text + "\" is no length of filler");
  return length;
}

}  // namespace

void ReflectHelper::LoadAssembly(platform::CodeModule& module, platform::ByteView data) {
  const size_t front = FillerLength(ReflectHelperData::Front);
  const size_t filler = front + FillerLength(ReflectHelperData::Tail);
  if (data.size() < filler) throw std::invalid_argument("the module is shorter than its filler");
  module = platform::CodeModule::Load(data.substr(front, data.size() - filler));
}

platform::Ref<platform::TextAsset> ReflectHelper::LoadConfig(const std::string& path) {
  return ResourceManager::Instance().LoadConfig(path);
}

std::string ReflectCheck::GetMd5(std::string_view text) { return platform::Md5::Of(text); }

}  // namespace QVLib
