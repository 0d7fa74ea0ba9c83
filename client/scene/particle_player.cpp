/*
 * Restarts a group of particle emitters together. The list is gathered once, on creation, so
 * emitters added later are not played; Play is also registered by name and stops each emitter
 * before starting it.
 */
#include "client/scene/particle_player.h"

#include "platform/world/scene_object.h"
#include "platform/world/type_registry.h"

namespace QVLib {

const platform::Registration<ParticlePlayer> kParticlePlayer("ParticlePlayer");

void ParticlePlayer::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Method("Play", &ParticlePlayer::Play);
}

void ParticlePlayer::Play() {
  for (const auto& particles : _particles) {
    if (!particles) continue;
    particles->Stop();
    particles->Play();
  }
}

void ParticlePlayer::OnCreate() {
  _particles = Owner()->ComponentsInTree<platform::ParticleEmitter>(platform::Inactive::Skip);
}

}  // namespace QVLib
