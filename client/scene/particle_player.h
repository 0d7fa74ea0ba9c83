#pragma once

#include <vector>

#include "platform/stage/particle_emitter.h"

namespace QVLib {

/// Restarts, as one effect, the particle systems that were on its object and the active descendants
/// when it was created.
class ParticlePlayer final : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  void Play();

 protected:
  void OnCreate() override;

 private:
  std::vector<platform::Ref<platform::ParticleEmitter>> _particles;
};

}  // namespace QVLib
