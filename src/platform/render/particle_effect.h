#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/not_copied.h"
#include "platform/core/random.h"
#include "platform/render/color.h"

namespace sky {

// A burst of small glowing quads, simulated on the CPU in world space and drawn by the backend.
// Play() emits `burstCount` particles at the object's world position, in a cone around the
// object's up; every frame they fall under `gravity`, and over their lifetime their size and colour
// go from the start values to the end values, after which they vanish.
//
// Randomness: each Play() takes exactly one number from world.random() to seed the effect's own
// generator, so a run stays repeatable under a seed and the particle count never shifts the random
// numbers the game draws afterwards.
class ParticleEffect : public ComponentOf<ParticleEffect> {
 public:
  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.0f;
    Color color{1.0f};
  };

  int burstCount = 24;
  float minSpeed = 1.5f, maxSpeed = 3.5f;        // world units per second
  float minLifetime = 0.5f, maxLifetime = 0.9f;  // seconds
  float startSize = 0.18f, endSize = 0.02f;      // world units, edge of the quad
  Color startColor{1.0f, 0.92f, 0.45f, 1.0f};
  Color endColor{1.0f, 0.55f, 0.15f, 0.0f};
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float spreadAngle = 180.0f;  // half angle of the emission cone, degrees; 180 sends them every way
  int maxParticles = 1000;

  void Play();
  // Removes every live particle at once.
  void Clear() { particles_->clear(); }
  bool isPlaying() const { return !particles_->empty(); }
  int playCount() const { return playCount_; }

  // Advances the particles by dt seconds (the per-frame step does it with the frame's game time).
  void Simulate(float dt);
  const std::vector<Particle>& particles() const { return particles_; }

  void OnFrame() override;

 private:
  void Emit(glm::vec3 origin);

  NotCopied<std::vector<Particle>> particles_;
  NotCopied<Random> random_;
  NotCopied<int> playCount_;
};

}  // namespace sky
