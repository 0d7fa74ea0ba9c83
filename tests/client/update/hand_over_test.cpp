#include "client/core/qv_logger.h"
#include "client/resource/object_manager.h"
#include "client/update/code_module_settings.h"
#include "client/update/reflect_helper.h"
#include "client/update/update_manager.h"
#include "platform/base/files.h"
#include "tests/support/content.h"
#include "tests/support/sandbox.h"
#include "tests/support/update_manager_test_peer.h"

namespace ZR {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

platform::Bytes Module(const std::string& name) {
  return platform::ReadFile(support::ModulePath(name));
}

class HandOver : public support::Sandbox {
 protected:
  void HandOverTo(support::ZipEntries assets, const std::string& entry_components = "") {
    assets.emplace_back("Assets/Contents/Prefab/SceneObject/Entry.prefab",
                        R"({"name": "clone", "components": [)" + entry_components + "]}");
    support::WriteContent(App("Contents"), {support::ShaderVariantsBundle(), {"code.ab", assets}});
    QVLib::QVLogger::Instance().Init();
    ResourceManager::Instance().Initialize();
    ObjectManager::Instance().Initialize();
    UpdateManagerTestPeer::LoadHotUpdateProject();
  }
};

TEST_F(HandOver, ModulesLoadInOrderBeforeEntryAndARefusedOneCostsOnlyItself) {
  HandOverTo({{CodeModuleSettings::kAssetPath, R"({"AOTAssemblyFiles": ["junk.so"],
                 "DynamicAssemblyFiles": ["z.so", "junk.so", "empty.so", "a.so", "greeter.so"]})"},
              {"a.so", Module("second_module")},
              {"z.so", Module("first_module")},
              {"greeter.so", Module("greeter")},
              {"junk.so", platform::Bytes(999, 'x')},
              {"empty.so", ""}},
             R"({"type": "Greeter"})");
  EXPECT_THAT(LinesWith("loaded "), ElementsAre("loaded first", "loaded second, after first"));
  EXPECT_THAT(LinesWith("[ERROR]"),
              ElementsAre(testing::AllOf(HasSubstr("junk.so"), HasSubstr("ELF"))));
  EXPECT_THAT(platform::SceneObject::Find("Entry")->Components(), testing::SizeIs(1));
}

TEST_F(HandOver, UnreadableSettingsAreOneLineAndEntryIsStillMade) {
  HandOverTo({{CodeModuleSettings::kAssetPath, "{"}});
  EXPECT_THAT(LinesWith("[ERROR]"), ElementsAre(HasSubstr("code-module settings")));
  EXPECT_TRUE(platform::SceneObject::Find("Entry"));
}

TEST_F(HandOver, AWrappedModuleLosesItsFiller) {
  QVLib::ReflectHelperData::Front = "3";
  QVLib::ReflectHelperData::Tail = "2";
  platform::CodeModule module;
  EXPECT_THROW(QVLib::ReflectHelper::LoadAssembly(module, "1234"), std::invalid_argument);
  QVLib::ReflectHelper::LoadAssembly(module, "abc" + Module("first_module") + "de");
  EXPECT_TRUE(module);
  EXPECT_THAT(Infos(), ElementsAre("loaded first"));
}

}  // namespace
}  // namespace ZR
