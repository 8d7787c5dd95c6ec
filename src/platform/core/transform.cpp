/*
 * Derives world poses by walking up the parent links at each read, and converts world values back
 * into the local fields, the only pose stored. Nothing is cached, so a moved ancestor shows at the
 * next read. Points pass through the full matrices, while rotation and scale are each composed
 * separately along the chain.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/entity.h"

namespace sky {

glm::mat4 Transform::localMatrix() const {
  // Scale acts on a point first, then rotation, then translation: unrotated, with scale 2 and
  // position x = 1, local x = 1 lands at 3.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
  return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
}

// The inverse exists only while no scale along the chain is zero.
glm::mat4 Transform::worldToLocal() const {
  return glm::inverse(localToWorld());
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::worldScale() const {
  return parent_ ? parent_->worldScale() * localScale_ : localScale_;
}

void Transform::SetPosition(glm::vec3 worldPosition) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

void Transform::SetRotation(glm::quat worldRotation) {
  // World is parent times local, so the parent's inverse goes on the left; normalizing keeps
  // rounding from building up.
  localRotation_ =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRotation) : worldRotation;
}

void Transform::SetPositionAndRotation(glm::vec3 worldPosition, glm::quat worldRotation) {
  SetPosition(worldPosition);
  SetRotation(worldRotation);
}

glm::vec3 Transform::forward() const {
  return glm::normalize(rotation() * glm::vec3(0, 0, 1));
}
glm::vec3 Transform::right() const {
  return glm::normalize(rotation() * glm::vec3(1, 0, 0));
}
glm::vec3 Transform::up() const {
  return glm::normalize(rotation() * glm::vec3(0, 1, 0));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 local) const {
  return rotation() * local;
}

// The walk starts at this transform, so it counts as its own child; SetParent thereby also refuses
// self-parenting.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // Read before relinking, because these values depend on the old parent.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 oldWorldScale = worldScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // World scale 6 under parent scale 2 gives local 3; a zero parent axis keeps the old world
    // scale instead of dividing.
    const glm::vec3 parentScale = parent_ ? parent_->worldScale() : glm::vec3(1.0f);
    localScale_ = glm::vec3(parentScale.x != 0 ? oldWorldScale.x / parentScale.x : oldWorldScale.x,
                            parentScale.y != 0 ? oldWorldScale.y / parentScale.y : oldWorldScale.y,
                            parentScale.z != 0 ? oldWorldScale.z / parentScale.z : oldWorldScale.z);
  }
  // Comes last, so the owner sees the final links and pose.
  owner_->OnParentChanged();
}

}  // namespace sky
