/*
 * Keeps one root's two rotations and swaps them at the frame's edges; Set stores both and applies
 * the physics one at once.
 */
#include "construction/drawn_sway.h"

#include "platform/core/entity.h"
#include "platform/core/transform.h"

namespace sky {

void DrawnSway::Set(Transform& root, glm::quat physics, glm::quat drawn) {
  root_ = Ref<Transform>(&root);
  physics_ = physics;
  drawn_ = drawn;
  root.SetRotation(physics);
}

void DrawnSway::OnFrameBegin() {
  if (Transform* root = root_.get()) root->SetRotation(physics_);
}

void DrawnSway::OnFrameEnd() {
  if (Transform* root = root_.get()) root->SetRotation(drawn_);
}

}  // namespace sky
