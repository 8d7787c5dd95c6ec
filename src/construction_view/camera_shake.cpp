#include "construction_view/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "platform/access/reduced_motion.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace sky {

void CameraShake::Shake(float amplitude, float seconds) {
  // Calm motion keeps the camera still: the miss has its word, its colour and its pulse.
  if (!(amplitude > 0.0f) || !(seconds > 0.0f) || ReducedMotion::IsCalm(world())) return;
  const float now = duration_ > 0.0f ? amplitude_ * remaining_ / duration_ : 0.0f;
  if (now > amplitude) return;
  amplitude_ = amplitude;
  duration_ = seconds;
  remaining_ = seconds;
  phase_ = 0.0f;
}

void CameraShake::OnFrame() {
  if (remaining_ <= 0.0f) return;
  const float dt = world().time().deltaTime;
  remaining_ = std::max(remaining_ - dt, 0.0f);
  phase_ += dt;
  // Falls off with the square of the time left: a hard knock that settles quickly.
  const float left = remaining_ / duration_;
  Apply(amplitude_ * left * left);
}

void CameraShake::OnStopRunning() {
  remaining_ = 0.0f;
  Apply(0.0f);
}

void CameraShake::Apply(float amplitude) {
  Camera* c = camera.get();
  if (!c) return;
  // Sideways more than up and down, at rates that never line up, so it reads as a knock and not
  // as a swing.
  const float x = std::sin(phase_ * 61.0f) * 0.7f + std::sin(phase_ * 37.0f) * 0.3f;
  const float y = std::sin(phase_ * 53.0f + 1.3f) * 0.5f;
  c->viewOffset = amplitude > 0.0f ? glm::vec3(x, y, 0.0f) * amplitude : glm::vec3(0.0f);
}

}  // namespace sky
