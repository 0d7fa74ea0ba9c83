#include "platform/world/scene_object.h"

#include <glm/geometric.hpp>

#include "platform/world/clock.h"
#include "tests/platform/world/probe.h"

namespace platform {
namespace {

using SceneObjects = support::Sandbox;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(SceneObjects, ComponentsHearOfTheirLifeInOrder) {
  const auto a = SceneObject::Create("a");
  const auto b = SceneObject::Create("b", a->Transform());
  a->SetActive(false);
  b->AddComponent<Probe>();
  const auto probe = a->AddComponent<Probe>();
  Step();
  EXPECT_THAT(Probe::TakeTrace(), IsEmpty());
  EXPECT_FALSE(SceneObject::Find("b"));

  a->SetActive(true);
  EXPECT_THAT(Probe::TakeTrace(), ElementsAre("a.create", "a.enable", "b.create", "b.enable"));
  EXPECT_EQ(SceneObject::Find("b"), SceneObject::FindByPath("a/b"));
  Step();
  EXPECT_THAT(Probe::TakeTrace(), ElementsAre("a.start", "b.start", "a.frame", "b.frame"));

  probe->SetEnabled(false);
  a->Destroy();
  EXPECT_TRUE(b);
  Step();
  EXPECT_THAT(Probe::TakeTrace(),
              ElementsAre("a.disable", "b.frame", "a.destroy", "b.disable", "b.destroy"));
  EXPECT_EQ(b, nullptr);
  EXPECT_THROW(probe->Name(), std::logic_error);
  EXPECT_THAT(SceneObject::Roots(), IsEmpty());
}

TEST_F(SceneObjects, CallbacksMayDestroyTheirCallerOrThrow) {
  const auto parent = SceneObject::Create("parent");
  const auto child = SceneObject::Create("child", parent->Transform());
  child->AddComponent<Probe>()->hook = [&](const std::string& callback) {
    if (callback == "frame") child->DestroyNow();
    if (callback == "destroy") parent->DestroyNow();
  };
  SceneObject::Create("thrower")->AddComponent<Probe>()->hook = [](const std::string& callback) {
    if (callback == "frame") throw std::runtime_error("boom");
  };
  SceneObject::Create("last")->AddComponent<Probe>();

  Step();
  EXPECT_FALSE(parent || child);
  EXPECT_EQ(std::count(Probe::trace.begin(), Probe::trace.end(), "child.destroy"), 1);
  EXPECT_EQ(Probe::trace.back(), "last.frame");
  EXPECT_THAT(Errors(), ElementsAre("boom"));
}

TEST_F(SceneObjects, MessagesReachRegisteredMethods) {
  const auto object = SceneObject::Create("o");
  object->AddComponent<Probe>();
  object->SendMessage("Hear", std::string("hello"));
  EXPECT_EQ(Probe::trace.back(), "o.hello");
  object->SendMessage("Unknown");
  EXPECT_THAT(Errors(), ElementsAre(testing::HasSubstr("Unknown")));
}

TEST_F(SceneObjects, TransformsComposeAndKeepTheirLocalPlacement) {
  const auto parent = SceneObject::Create("parent")->Transform();
  const auto child = SceneObject::Create("child")->Transform();
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalAngles({0, 0, 90});
  parent->SetLocalScale(Vector3(2));
  child->SetLocalPosition({1, 0, 0});
  child->SetParent(parent);
  EXPECT_LT(glm::distance(child->Position(), Vector3(10, 2, 0)), 1e-5);
  child->SetPosition({4, 0, 0});
  EXPECT_LT(glm::distance(child->LocalPosition(), Vector3(0, 3, 0)), 1e-5);
  EXPECT_THROW(parent->SetParent(child), std::invalid_argument);
  EXPECT_EQ(SceneObject::Roots().size(), 1u);
  child->DestroyNow();
  EXPECT_THAT(parent->Children(), IsEmpty());
}

TEST_F(SceneObjects, OnlyTheRealClockRunsWhilePaused) {
  Step(2, 0.5);
  Clock::SetTimeScale(0);
  Step(1, 0.5);
  EXPECT_EQ(std::tuple(Clock::GameTime(), Clock::FrameTime(), Clock::RealTime()),
            std::tuple(1.f, 0.f, 1.5f));
}

}  // namespace
}  // namespace platform
