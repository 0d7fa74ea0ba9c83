/*
 * Checks two kinds of singleton: a plain one, built on first use, and a component one, which
 * adopts an instance already in the scene or else makes an object of its own. Destroying an
 * ordinary component singleton ends it for good, while the routine host is made anew. The nested
 * templates exist to try the object naming.
 */
#include "client/core/coroutine_behaviour.h"
#include "client/core/qv_mono_singleton.h"
#include "client/core/qv_singleton.h"
#include "tests/support/sandbox.h"

namespace Outer {
struct Inner {};
}  // namespace Outer

namespace Game {
template <class T>
struct Holder : QVLib::QVMonoSingleton<Holder<T>> {};
template <class T>
struct Box {
  struct Lid : QVLib::QVMonoSingleton<Lid> {};
};
}  // namespace Game

namespace QVLib {
namespace {

using platform::SceneObject;
using Singletons = support::Sandbox;

struct Reluctant : QVSingleton<Reluctant> {
  Reluctant() {
    if (++attempts == 1) throw std::runtime_error("not yet");
  }
  static inline int attempts = 0;
};

struct Music : QVMonoSingleton<Music> {
  // Instance() is called here while it is still creating this object, so the object must be on
  // record before OnInit runs, or a second would be made.
  void OnInit() override { seen_from_init = Instance().Get(); }
  Music* seen_from_init = nullptr;
};

struct Quiet : QVMonoSingleton<Quiet> {};

TEST_F(Singletons, AFailedConstructorIsTriedAgain) {
  EXPECT_THROW(Reluctant::Instance(), std::runtime_error);
  EXPECT_EQ(&Reluctant::Instance(), &Reluctant::Instance());
  EXPECT_EQ(Reluctant::attempts, 2);
}

TEST_F(Singletons, AComponentSingletonMakesItsOwnObject) {
  const auto music = Music::Instance();
  EXPECT_EQ(music->Name(), "_Music");
  EXPECT_TRUE(music->Owner()->IsKeptAcrossScenes());
  EXPECT_EQ(music->seen_from_init, music.Get());
}

TEST_F(Singletons, AComponentSingletonsObjectIsNamedForItsClassWithoutItsScope) {
  // Only the scope of the class itself goes; its arguments keep theirs, with dots for the colons.
  EXPECT_EQ(Game::Holder<Outer::Inner>::Instance()->Name(), "_Holder<Outer.Inner>");
  EXPECT_EQ(Game::Holder<Game::Holder<int>>::Instance()->Name(), "_Holder<Game.Holder<int> >");
  EXPECT_EQ(Game::Box<Outer::Inner>::Lid::Instance()->Name(), "_Lid");
}

TEST_F(Singletons, AComponentSingletonIsFoundAndEndsWithAnyOfItsKind) {
  const auto first = SceneObject::Create("first")->AddComponent<Quiet>();
  const auto second = SceneObject::Create("second")->AddComponent<Quiet>();
  EXPECT_EQ(Quiet::Instance(), first);
  EXPECT_FALSE(first->Owner()->IsKeptAcrossScenes());

  second->Destroy();
  Step();
  // The end of second has also destroyed first, and a new component does not bring the singleton
  // back.
  SceneObject::Create("third")->AddComponent<Quiet>();
  EXPECT_FALSE(first || Quiet::Instance());
}

TEST_F(Singletons, ADestroyedRoutineHostIsReplaced) {
  ZR::CoroutineBehaviour::Instance()->Owner()->DestroyNow();
  EXPECT_EQ(ZR::CoroutineBehaviour::Instance()->Name(), "_CoroutineBehaviour");
}

}  // namespace
}  // namespace QVLib
