/*
 * Movement runs in two steps that meet in targetOffsets: ApplyMovement only pushes the targets,
 * and OnFrame springs the layers after them. OnCreate sizes the three state lists together from
 * the layers present then, so the loops stop at the shorter list. ResetPositions skips the spring
 * and puts the layers back at once.
 */
#include "construction_view/parallax_mover.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/access/reduced_motion.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/ui/ui_rect.h"

namespace sky {

namespace {

constexpr float kMinDirectionLength = 0.00001f;

}  // namespace

void ParallaxMover::OnCreate() {
  initialPositions.assign(layers.size(), glm::vec2(0.0f));
  targetOffsets.assign(layers.size(), glm::vec2(0.0f));
  velocities.assign(layers.size(), glm::vec2(0.0f));
  for (size_t i = 0; i < layers.size(); ++i)
    if (const UIRect* layer = layers[i].get()) initialPositions[i] = layer->offsetFromAnchors;
}

void ParallaxMover::OnFrame() {
  const float dt = world().time().deltaTime;
  // Layers added after creation have no recorded place and are left alone.
  const size_t count = std::min(layers.size(), initialPositions.size());
  const bool calm = ReducedMotion::IsCalm(world());
  for (size_t i = 0; i < count; ++i) {
    UIRect* layer = layers[i].get();
    if (!layer) continue;
    // Calm motion keeps the backdrop where it stands.
    const glm::vec2 goal = initialPositions[i] + (calm ? glm::vec2(0.0f) : targetOffsets[i]);
    layer->offsetFromAnchors = SpringToward(layer->offsetFromAnchors, goal, velocities[i], smoothTime, dt);
  }
}

void ParallaxMover::MoveUp() {
  ApplyMovement(glm::vec2(0.0f, 1.0f));
}

void ParallaxMover::ApplyMovement(glm::vec2 direction) {
  const float dt = world().time().deltaTime;
  const size_t count = std::min(layers.size(), targetOffsets.size());
  for (size_t i = 0; i < count; ++i) {
    if (!layers[i]) continue;
    const float speed = baseParallaxSpeed + speedStep * static_cast<float>(i);
    glm::vec2& offset = targetOffsets[i];
    // With the default settings layer 2 moves at 10 + 600 x 2 = 1210 units per second, so a call
    // in a 0.02 s frame adds 24.2 units.
    offset += direction * speed * dt;
    const float length = glm::length(offset);
    // The limit is on the length, so a capped offset keeps its direction.
    if (length > maxOffset) {
      const glm::vec2 unit = length > kMinDirectionLength ? offset / length : glm::vec2(0.0f);
      offset = unit * maxOffset;
    }
  }
}

void ParallaxMover::ResetPositions() {
  const size_t count = std::min(layers.size(), initialPositions.size());
  for (size_t i = 0; i < count; ++i) {
    UIRect* layer = layers[i].get();
    if (!layer) continue;
    targetOffsets[i] = glm::vec2(0.0f);
    // A leftover velocity would carry the layer away from its starting place again on the next
    // frame.
    velocities[i] = glm::vec2(0.0f);
    layer->offsetFromAnchors = initialPositions[i];
  }
}

}  // namespace sky
