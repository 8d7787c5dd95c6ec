/*
 * Emits bursts of particles and ages them each frame. Play() reseeds the effect's generator before
 * Emit() draws from it, and Simulate() moves, fades and finally removes what Emit() added.
 */
#include "platform/render/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"

namespace sky {
namespace {

Color LerpColor(const Color& a, const Color& b, float t) {
  return a + (b - a) * t;
}

}  // namespace

void ParticleEffect::Play() {
  random_->Seed(static_cast<uint64_t>(world().random().Range(0, INT32_MAX)));
  ++*playCount_;
  const glm::vec3 origin = transform().position();
  // Particles still alive from earlier bursts use up room: with 990 of 1000 alive, a burst of 24
  // emits 10.
  const int room = std::max(0, maxParticles - static_cast<int>(particles_->size()));
  const int count = std::min(std::max(burstCount, 0), room);
  for (int i = 0; i < count; ++i) Emit(origin);
}

void ParticleEffect::Emit(glm::vec3 origin) {
  // A direction uniform over the cap of the cone around local +Y, then turned with the object.
  const float cosSpread = std::cos(Clamp(spreadAngle, 0.0f, 180.0f) * kDegToRad);
  // Equal slices of a sphere's height cover equal areas, so a uniform y spreads directions evenly;
  // a uniform angle would crowd them around the axis.
  const float y = random_->Range(cosSpread, 1.0f);
  const float phi = random_->Range(0.0f, 6.2831853f);
  const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
  const glm::vec3 local(ring * std::cos(phi), y, ring * std::sin(phi));
  Particle p;
  p.position = origin;
  p.velocity = transform().rotation() * local * random_->Range(minSpeed, maxSpeed);
  p.lifetime = random_->Range(minLifetime, maxLifetime);
  p.size = startSize;
  p.color = startColor;
  // Simulate() divides by the lifetime, so a particle without a positive one is never stored.
  if (p.lifetime > 0.0f) particles_->push_back(p);
}

void ParticleEffect::Simulate(float dt) {
  // Written as a negation so that NaN is turned away too.
  if (!(dt > 0.0f)) return;
  for (Particle& p : *particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    // Age may pass the lifetime within a step; the clamp keeps size and colour from overshooting
    // their end values.
    const float t = ClampToUnit(p.age / p.lifetime);
    p.size = LerpUnclamped(startSize, endSize, t);
    p.color = LerpColor(startColor, endColor, t);
  }
  std::erase_if(*particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEffect::OnFrame() {
  Simulate(world().time().deltaTime);
}

}  // namespace sky
