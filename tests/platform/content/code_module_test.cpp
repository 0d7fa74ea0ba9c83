/*
 * Loads a module from its bytes, lets a component that it registers report a message, and checks
 * that bytes which are not one whole module throw.
 */
#include "platform/content/code_module.h"

#include "client/core/thread_manager.h"
#include "platform/base/files.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

using CodeModules = support::Sandbox;

TEST_F(CodeModules, RegisterTheirTypesAndShareTheSingletons) {
  CodeModule::Load(ReadFile(support::ModulePath("greeter")));
  Build(R"({"name": "o", "components": [{"type": "Greeter"}]})");
  QVLib::ThreadManager::Instance().OnUpdate();
  EXPECT_THAT(Infos(), testing::ElementsAre("hello from the module"));
}

TEST_F(CodeModules, BytesThatAreNoWholeModuleAreRefused) {
  const Bytes module = ReadFile(support::ModulePath("greeter"));
  // The last prefix needs a module of more than 5000 bytes, since substr would otherwise return
  // all of it.
  for (const Bytes& bytes :
       {Bytes(), Bytes(999, 'x'), module.substr(0, 100), module.substr(0, 5000)}) {
    EXPECT_THROW(CodeModule::Load(bytes), std::runtime_error);
  }
}

}  // namespace
}  // namespace platform
