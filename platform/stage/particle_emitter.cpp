/*
 * Derives the particles from the emitter's age alone, so none is stored or moved. `Play` starts a
 * stopwatch, `OnFrame` ticks it, and `Particles` works out the positions whenever it is asked.
 */
#include "platform/stage/particle_emitter.h"

#include <cmath>

#include "platform/world/type_registry.h"

namespace platform {

const Registration<ParticleEmitter> kParticleEmitter("ParticleEmitter");

void ParticleEmitter::Describe(Type& type) {
  Component::Describe(type);
  type.Field("rate", &ParticleEmitter::rate_)
      .Field("duration", &ParticleEmitter::duration_)
      .Field("lifetime", &ParticleEmitter::lifetime_)
      .Field("velocity", &ParticleEmitter::velocity_)
      .Field("loop", &ParticleEmitter::loop_)
      .Field("autoplay", &ParticleEmitter::autoplay_);
}

void ParticleEmitter::Play() {
  if (!age_) age_.emplace();
}

std::vector<Vector3> ParticleEmitter::Particles() const {
  std::vector<Vector3> particles;
  if (!age_ || rate_ <= 0) return particles;
  // Particle n sets out at n / rate, so the age alone says where all of them are.
  const double now = age_->Seconds();
  // Starts at the oldest particle still flying. With rate 10, lifetime 1 and an age of 2.55,
  // floor(15.5) + 1 is 16, born at 1.6; number 15, born at 1.5, is gone.
  for (double n = std::max(0.0, std::floor((now - lifetime_) * rate_) + 1);; ++n) {
    const double born = n / rate_;
    // At the limit the newest are left out, as the count runs from the oldest.
    if (born > now || (!loop_ && born >= duration_) || particles.size() == kMaxParticles) {
      return particles;
    }
    particles.push_back(velocity_ * static_cast<float>(now - born));
  }
}

void ParticleEmitter::OnEnable() {
  if (autoplay_) Play();
}

void ParticleEmitter::OnFrame() {
  if (!age_ || !age_->Tick()) return;
  // After the duration nothing new sets out, but those in flight finish first.
  if (!loop_ && age_->Seconds() >= duration_ && Particles().empty()) Stop();
}

}  // namespace platform
