/*
 * Checks how the object manager creates, reuses, tracks and destroys instances of prefab
 * templates. An instance keeps a reference on its template's resource even while it lies released,
 * and gives it back when destroyed. The tests compare these references, the pooled records and the
 * Probe trace after each path, including callbacks that change the manager while it works. A Ref
 * to a destroyed object tests false, which is how they see that an instance is gone.
 */
#include "client/resource/object_manager.h"

#include "tests/client/resource/resource_fixture.h"
#include "tests/platform/world/probe.h"

namespace {

using platform::Probe;
using platform::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;
using Object = platform::Ref<SceneObject>;

class Objects : public ResourceFixture {
 protected:
  Objects() {
    // The child is inactive: the reset hook has to reach it, but it gets no enable callback.
    const std::string orc = R"({"name": "orc", "position": [1, 2, 3],
        "components": [{"type": "Probe"}],
        "children": [{"name": "axe", "active": false, "components": [{"type": "Probe"}]}]})";
    Start({{"orcs.ab", {{"orc.prefab", orc}, {"chief.prefab", orc}}}});
    objects.Initialize();
  }

  void AskFor(const std::string& path, const Object& parent = nullptr) {
    objects.InstantiateAsync(path, parent ? parent->Transform() : nullptr, ELoadRequestPrior::High,
                             [this](const Object& made, auto&) { answers.push_back(made); });
  }

  int ReferencesOn(const std::string& path) {
    const Item item = resources.GetResourceItemFromPool(path);
    // A template that is no longer in the pool counts as zero references.
    return item ? item->ReferenceCount : 0;
  }

  int RecordsOut() {
    return resources.GetClassObjectPool<ResourceObject>(0)->NoRecycleCount() +
           resources.GetClassObjectPool<AsyncInstantiateCallback>(0)->NoRecycleCount();
  }

  ZR::ObjectManager& objects = ZR::ObjectManager::Instance();
  std::vector<Object> answers;
};

TEST_F(Objects, ReleasedInstancesComeBackOldestFirstAndResetBeforeTheyWake) {
  const Object a = objects.Instantiate("orc.prefab");
  const Object b = objects.Instantiate("orc.prefab");
  objects.ReleaseObject(a);
  objects.ReleaseObject(b);
  objects.ResetChildEventHandler = [](const auto& component) {
    Probe::trace.push_back(component->Name() + ".reset");
  };
  const Object camp = SceneObject::Create("camp");
  camp->Transform()->SetLocalPosition({10, 0, 0});
  Probe::TakeTrace();

  EXPECT_EQ(objects.Instantiate("orc.prefab", camp->Transform()), a);
  EXPECT_THAT(Probe::TakeTrace(), ElementsAre("orc.reset", "axe.reset", "orc.enable"));
  // The camp's 10 plus the template's local 1 gives 11, so reuse restores the template's own
  // position under the new parent.
  EXPECT_EQ(a->Transform()->Position(), platform::Vector3(11, 2, 3));
  AskFor("orc.prefab", camp);
  // No frame has passed: an idle instance is handed over inside the asynchronous call.
  EXPECT_THAT(answers, ElementsAre(b));
  EXPECT_EQ(b->Path(), "camp/orc");
  // One for each instance; reusing a and b adds none.
  EXPECT_EQ(ReferencesOn("orc.prefab"), 2);
}

TEST_F(Objects, AsynchronousInstancesAreTrackedLikeTheOthers) {
  AskFor("orc.prefab", SceneObject::Create("camp"));
  objects.InstantiateLocalAsync(
      "chief.prefab", nullptr, ELoadRequestPrior::Low,
      [&](const Object& made, const std::any& name) {
        // The parameter was passed as a string literal, so the any holds a const char* and a cast
        // to std::string would throw.
        made->SetName(std::any_cast<const char*>(name));
        answers.push_back(made);
      },
      "Grok");
  Step(10);
  ASSERT_EQ(answers.size(), 2);
  EXPECT_EQ(answers[0]->Path() + " " + answers[1]->Path(), "camp/orc Grok");
  EXPECT_EQ(resources.GetResourceItemFromPool("orc.prefab")->ExpireTime, 300);

  for (const Object& made : answers) objects.ReleaseObjectImmediate(made);
  EXPECT_FALSE(answers[0] || answers[1]);
  // None of the counts can be negative, so a sum of zero means each is zero.
  EXPECT_EQ(ReferencesOn("orc.prefab") + ReferencesOn("chief.prefab") + RecordsOut(), 0);
}

TEST_F(Objects, WhatYieldsNoInstanceGivesEverythingBack) {
  // The first path is an asset that cannot be instantiated, the second does not exist. Each also
  // yields one null answer for its asynchronous request.
  for (const char* path : {"A/hero.txt", "absent.prefab"}) {
    EXPECT_FALSE(objects.InstantiateWithoutCache(path));
    EXPECT_FALSE(objects.Instantiate(path));
    AskFor(path);
    Step(10);
    EXPECT_EQ(ReferencesOn(path), 0);
  }
  EXPECT_THAT(answers, ElementsAre(nullptr, nullptr));

  const Object lost = objects.Instantiate("orc.prefab");
  objects.ReleaseObject(lost);
  // Destroyed behind the manager's back while idle. The next Instantiate must skip it and return
  // its reference and record, leaving only those of the new instance.
  lost->DestroyNow();
  EXPECT_TRUE(objects.Instantiate("orc.prefab"));
  EXPECT_EQ(ReferencesOn("orc.prefab"), 1);
  EXPECT_EQ(RecordsOut(), 1);
}

TEST_F(Objects, OnlyTrackedInstancesCanBeReleasedOrLeak) {
  const Object untracked = objects.InstantiateWithoutCache("orc.prefab");
  const Object released = objects.Instantiate("orc.prefab");
  objects.ReleaseObject(released);
  objects.ReleaseObject(nullptr);
  // A released instance is idle, not leaked, and the untracked one is not known to the manager.
  objects.CheckResourceInfomation();
  EXPECT_THAT(Infos(), ElementsAre("未检查到存在资源泄漏"));

  for (const Object& go : {untracked, released}) {
    ClearConsole();
    // Both are refused and stay alive: one was never tracked, the other has already been released.
    objects.ReleaseObjectImmediate(go);
    EXPECT_THAT(Infos(), ElementsAre("[ERROR]:释放的资源没有被ObjectManager创建：orc, " +
                                     std::to_string(go->InstanceId())));
  }

  ClearConsole();
  objects.Instantiate("orc.prefab");
  // Destroyed without a release, it has no name left to print, so the report falls back to the
  // template path.
  objects.Instantiate("chief.prefab")->DestroyNow();
  objects.CheckResourceInfomation();
  EXPECT_THAT(Infos(), ElementsAre("检查到资源泄漏：\r\n存在没被回收的实例化资源\r\n"
                                   "实例化资源:orc\n实例化资源:资源已被销毁 chief.prefab\n\n"));
}

TEST_F(Objects, TheSweepDestroysReleasedInstancesOfExpiredTemplates) {
  const Object held = objects.Instantiate("orc.prefab", nullptr, 10);
  const Object idle = objects.Instantiate("orc.prefab");
  const Object follower = objects.Instantiate("orc.prefab");
  // An expiry of 0 means never: this one is released too, but outlives the sweep.
  const Object endless = objects.Instantiate("chief.prefab", nullptr, 0);
  objects.ReleaseObject(idle);
  objects.ReleaseObject(endless);
  // Runs while the sweep destroys idle, so the list of released instances grows under it. The
  // follower must survive this sweep and be reusable.
  idle->GetComponent<Probe>()->hook = [&](auto&) { objects.ReleaseObject(follower); };

  // The 10 seconds asked for by held do not shorten the life of idle: it is still there at 59 and
  // goes at 60.
  Step(1, 59);
  objects.OnUpdate();
  EXPECT_TRUE(idle);
  Step(1, 1);
  objects.OnUpdate();
  EXPECT_FALSE(idle);
  EXPECT_TRUE(held && endless);
  EXPECT_EQ(ReferencesOn("orc.prefab"), 2);
  EXPECT_EQ(objects.Instantiate("orc.prefab"), follower);
}

TEST_F(Objects, TheResetHookMayDoAnything) {
  const Object a = objects.Instantiate("orc.prefab");
  const Object b = objects.Instantiate("orc.prefab");
  objects.ReleaseObject(a);
  objects.ReleaseObject(b);
  objects.ResetChildEventHandler = [&](const auto& component) {
    // The handler replaces itself while running and goes on using its captures, so the manager
    // must keep the running function alive until it returns.
    objects.ResetChildEventHandler = [](auto&) { throw std::runtime_error("boom"); };
    // a is already taken out of the idle list, so the nested call gets b. Resetting b's two probes
    // throws twice, which is logged, and b is returned all the same.
    EXPECT_EQ(objects.Instantiate("orc.prefab"), b);
    component->Owner()->DestroyNow();
  };
  const Object made = objects.Instantiate("orc.prefab");
  // With a destroyed during its own reset and b handed out, a new instance has to be made.
  EXPECT_TRUE(made && made != b && !a);
  EXPECT_THAT(Errors(), ElementsAre("boom", "boom"));
  EXPECT_EQ(ReferencesOn("orc.prefab"), 2);
}

TEST_F(Objects, TerminateEndsEveryInstanceEvenFromACallback) {
  const Object held = objects.Instantiate("orc.prefab");
  const Object idle = objects.Instantiate("orc.prefab");
  const Object last = objects.Instantiate("orc.prefab");
  objects.ReleaseObject(idle);
  AskFor("chief.prefab");
  last->GetComponent<Probe>()->hook = [&](const std::string& callback) {
    // Releasing `last` disables it, so Terminate runs in the middle of ReleaseObject.
    if (callback == "disable") objects.Terminate();
  };
  objects.ReleaseObject(last);
  Step(10);
  EXPECT_FALSE(held || idle || last);
  // The pending request is answered with null instead of being dropped silently.
  EXPECT_THAT(answers, ElementsAre(nullptr));
  EXPECT_EQ(ReferencesOn("orc.prefab") + ReferencesOn("chief.prefab"), 0);
  EXPECT_THROW(objects.Instantiate("orc.prefab"), std::logic_error);
  // An empty text matches every line, so nothing at all may have been logged.
  EXPECT_THAT(LinesWith(""), IsEmpty());

  objects.Initialize();
  EXPECT_TRUE(objects.Instantiate("orc.prefab"));
}

}  // namespace
