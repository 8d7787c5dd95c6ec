/*
 * These tests check how a particle effect emits bursts, ages its particles and draws on the
 * world's random numbers. Play adds particles at once, and they then age either through direct
 * Simulate calls or through the world's Step. An effect counts as playing while it has live
 * particles, which is how the lifetime tests detect the end.
 */
#include "platform/render/particle_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/world.h"
#include "platform/math/motion.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ParticleEffectTest : public ::testing::Test {
 protected:
  ParticleEffect& MakeEffect(World& w, glm::vec3 position = {1, 2, 3}) {
    Entity& o = w.Create("Sparks");
    o.transform().SetPosition(position);
    return o.Add<ParticleEffect>();
  }
  // The fixed seed makes runs repeatable, and a second world built with the same 42 yields the
  // same random sequence.
  World world{WorldConfig{42}};
};

TEST_F(ParticleEffectTest, PlayEmitsABurstAtTheObjectsWorldPosition) {
  Entity& parent = world.Create("Parent");
  parent.transform().SetPosition({5, 0, 0});
  Entity& o = world.Create("Sparks", &parent.transform());
  o.transform().SetLocalPosition({0, 1, 0});
  ParticleEffect& effect = o.Add<ParticleEffect>();
  effect.burstCount = 7;
  EXPECT_FALSE(effect.isPlaying());
  effect.Play();
  ASSERT_EQ(effect.particles().size(), 7u);
  // Particles hold world positions: the parent's (5, 0, 0) plus the local (0, 1, 0) gives (5, 1,
  // 0).
  for (const auto& p : effect.particles()) {
    EXPECT_EQ(p.position, glm::vec3(5, 1, 0));
    EXPECT_EQ(p.size, effect.startSize);
    EXPECT_EQ(p.color, effect.startColor);
  }
  effect.Play();  // a second burst adds to the first
  EXPECT_EQ(effect.particles().size(), 14u);
  EXPECT_EQ(effect.playCount(), 2);
}

TEST_F(ParticleEffectTest, SpeedsAndDirectionsStayInsideTheSettings) {
  ParticleEffect& effect = MakeEffect(world);
  effect.transform().SetRotation(Euler(90, 0, 0));  // up turned to +Z
  effect.burstCount = 200;
  effect.minSpeed = 2.0f;
  effect.maxSpeed = 3.0f;
  effect.spreadAngle = 30.0f;
  effect.Play();
  const glm::vec3 axis = effect.transform().up();
  for (const auto& p : effect.particles()) {
    const float speed = glm::length(p.velocity);
    EXPECT_GE(speed, 2.0f - 1e-4f);
    EXPECT_LE(speed, 3.0f + 1e-4f);
    // A velocity within 30 degrees of the axis has a cosine of at least about 0.866. The small
    // slack absorbs float rounding.
    EXPECT_GE(glm::dot(p.velocity / speed, axis), std::cos(30.0f * kDegToRad) - 1e-4f);
  }
}

TEST_F(ParticleEffectTest, ParticlesFallFadeShrinkAndVanishAtTheEndOfTheirLifetime) {
  ParticleEffect& effect = MakeEffect(world, {0, 10, 0});
  // Without a starting speed gravity is the sole cause of motion, and equal minimum and maximum
  // values take the randomness out of the expected numbers.
  effect.minSpeed = effect.maxSpeed = 0.0f;
  effect.minLifetime = effect.maxLifetime = 1.0f;
  effect.startSize = 0.2f;
  effect.endSize = 0.0f;
  effect.startColor = {1, 1, 1, 1};
  effect.endColor = {1, 0, 0, 0};
  effect.Play();
  for (int i = 0; i < 30; ++i) effect.Simulate(kFrame);  // half a second
  const auto& p = effect.particles().front();
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
  // The exact fall after half a second is about 1.226. Stepping at 60 frames a second misses that
  // by about 0.041, which the tolerance of 0.05 allows for.
  EXPECT_NEAR(p.position.y, 10.0f - 0.5f * 9.81f * 0.25f, 0.05f);
  EXPECT_NEAR(p.size, 0.1f, 1e-4f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);
  for (int i = 0; i < 29; ++i) effect.Simulate(kFrame);
  EXPECT_TRUE(effect.isPlaying());  // 59 frames: still alive
  // Two frames in one step bring the age to 61/60 of a second, clearly past the lifetime, so
  // rounding in the sum of many small steps cannot decide the result.
  effect.Simulate(2 * kFrame);
  EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleEffectTest, TheFrameLoopStepsItWithGameTime) {
  ParticleEffect& effect = MakeEffect(world);
  effect.minLifetime = effect.maxLifetime = 0.5f;
  effect.Play();
  // 29 frames are about 0.483 seconds, just short of the lifetime of 0.5. The double step below
  // takes the total to about 0.517.
  for (int i = 0; i < 29; ++i) world.Step(kFrame);
  EXPECT_TRUE(effect.isPlaying());
  world.Step(2 * kFrame);
  EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleEffectTest, SameSeedSameBurstAndOneDrawFromTheWorldWhateverTheCount) {
  World other{WorldConfig{42}};
  ParticleEffect& a = MakeEffect(world);
  ParticleEffect& b = MakeEffect(other);
  a.burstCount = 5;
  b.burstCount = 50;
  a.Play();
  b.Play();
  // The smaller burst sets the loop's length: its 5 particles must match the first 5 of the
  // other's 50.
  for (size_t i = 0; i < a.particles().size(); ++i)
    EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
  // The game's next random number does not depend on how many particles were made.
  EXPECT_EQ(world.random().Value(), other.random().Value());
}

TEST_F(ParticleEffectTest, BurstsStopAtTheParticleLimit) {
  ParticleEffect& effect = MakeEffect(world);
  effect.burstCount = 40;
  effect.maxParticles = 100;
  // Four bursts ask for 160 particles. The third has room for 20 of its 40 and the fourth for
  // none.
  for (int i = 0; i < 4; ++i) effect.Play();
  EXPECT_EQ(effect.particles().size(), 100u);
}

TEST_F(ParticleEffectTest, ACopyTakesTheSettingsButNoParticles) {
  ParticleEffect& effect = MakeEffect(world);
  effect.burstCount = 3;
  effect.Play();
  Entity& copy = world.Copy(effect.entity());
  EXPECT_EQ(copy.Get<ParticleEffect>()->burstCount, 3);
  EXPECT_FALSE(copy.Get<ParticleEffect>()->isPlaying());
}

}  // namespace
}  // namespace sky
