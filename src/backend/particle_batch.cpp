/*
 * Rebuilds one flat vertex list from the particles of the active objects in the world, expanding
 * each into two triangles along the camera's axes. Each Build replaces the previous list.
 */
#include "backend/particle_batch.h"

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/render/particle_effect.h"

namespace sky {

void ParticleBatch::Build(const World& world, glm::vec3 cameraRight, glm::vec3 cameraUp) {
  vertices_.clear();
  static constexpr glm::vec2 kCorners[kVerticesPerParticle] = {{-1, -1}, {1, -1}, {-1, 1},
                                                               {-1, 1},  {1, -1}, {1, 1}};
  for (const auto& object : world.objects()) {
    if (object->destroyed() || !object->activeInTree()) continue;
    const ParticleEffect* effect = object->Get<ParticleEffect>();
    if (!effect || !effect->enabled()) continue;
    for (const ParticleEffect::Particle& p : effect->particles()) {
      // Written as negated comparisons so that NaN is skipped along with zero and negative values.
      if (!(p.size > 0.0f) || !(p.color.a > 0.0f)) continue;
      // Corners run from -1 to 1, so half the size is the step: a size of 2 reaches 1 unit each
      // way.
      const glm::vec3 right = cameraRight * (p.size * 0.5f);
      const glm::vec3 up = cameraUp * (p.size * 0.5f);
      for (const glm::vec2& c : kCorners)
        vertices_.push_back({p.position + right * c.x + up * c.y, p.color, c});
    }
  }
}

}  // namespace sky
