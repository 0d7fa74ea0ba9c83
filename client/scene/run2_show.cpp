#include "client/scene/run2_show.h"

#include "platform/device/console.h"
#include "platform/stage/tweens.h"
#include "platform/world/type_registry.h"

namespace {

constexpr platform::Vector3 kDistance{210, 0, 2689};
constexpr platform::Vector3 kStand{210, 0, -114};
constexpr float kRunSeconds = 1.7f;

}  // namespace

const platform::Registration<Run2Show> kRun2Show("Run2Show");

void Run2Show::StartShow() {
  StopShow();
  Owner()->SetActive(true);
  if (_animator) {
    _animator->SetTrigger("TRun");
  } else {
    platform::Console::Error(Owner()->Path() + ": the model has no animations");
  }
  Owner()->Transform()->SetLocalPosition(kDistance);
  const platform::Delegate<void()> arrive(platform::Ref(this), &Run2Show::Arrive);
  platform::Tweens::Move(Owner()->Transform(), kStand,
                         {.seconds = kRunSeconds, .on_complete = arrive});
}

void Run2Show::StopShow() { platform::Tweens::Kill(Owner()); }

void Run2Show::OnCreate() { _animator = Owner()->GetComponent<platform::AnimationTracks>(); }

void Run2Show::Arrive() {
  if (_animator) _animator->SetTrigger("TShow");
  if (const auto window = platform::SceneObject::Find("HeroDetailWindow")) {
    window->SendMessage("ShowHeroInfo");
  } else {
    platform::Console::Error(Owner()->Path() + ": there is no HeroDetailWindow");
  }
}
