#pragma once

#include "platform/stage/animation_tracks.h"

/// Runs a hero's model in from the distance, then sends "ShowHeroInfo" to the object named
/// "HeroDetailWindow". Its animations have the triggers "TRun" and "TShow".
class Run2Show final : public platform::Component {
 public:
  /// Activates the model. A run that is under way begins again.
  void StartShow();

  /// Stops the model where it is; it will not report its arrival.
  void StopShow();

 protected:
  void OnCreate() override;

 private:
  void Arrive();

  platform::Ref<platform::AnimationTracks> _animator;
};
