#pragma once

#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/stage/stopwatch.h"
#include "platform/world/component.h"

namespace platform {

/// A particle system: it sends out "rate" particles a second, for "duration" seconds or, with
/// "loop", until it is stopped. Each flies at "velocity" for "lifetime" seconds. Unless "autoplay"
/// is false it plays whenever it becomes live, so an effect from a pool begins anew.
class ParticleEmitter final : public Component {
 public:
  static constexpr size_t kMaxParticles = 10'000;

  static void Describe(Type& type);

  /// Does nothing while it is playing.
  void Play();

  /// Also removes the particles.
  void Stop() { age_.reset(); }

  /// Until its last particle is gone.
  bool IsPlaying() const { return age_.has_value(); }

  /// Where the particles are, relative to the object, oldest first and at most `kMaxParticles`.
  std::vector<Vector3> Particles() const;

 protected:
  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void OnFrame() override;

 private:
  float rate_ = 10;
  float duration_ = 1;
  float lifetime_ = 1;
  Vector3 velocity_ = kUp;
  bool loop_ = false;
  bool autoplay_ = true;
  std::optional<Stopwatch> age_;
};

}  // namespace platform
