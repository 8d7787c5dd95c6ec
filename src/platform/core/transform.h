#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace sky {

class Entity;

// Position, rotation and scale of an object relative to its parent, and the parent/children links.
// World-space values are derived from the chain of parents whenever they are asked for.
// Convention: right-handed, +Y up; an object's forward direction is its local +Z axis.
class Transform {
 public:
  explicit Transform(Entity& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Entity& entity() const { return *owner_; }

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
  void SetLocalRotation(glm::quat r) { localRotation_ = r; }
  void SetLocalScale(glm::vec3 s) { localScale_ = s; }

  glm::vec3 position() const;
  glm::quat rotation() const;
  // Product of the scales along the chain (exact for unrotated or uniformly scaled chains).
  glm::vec3 worldScale() const;
  void SetPosition(glm::vec3 worldPosition);
  void SetRotation(glm::quat worldRotation);
  void SetPositionAndRotation(glm::vec3 worldPosition, glm::quat worldRotation);

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const;

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* child(size_t index) const { return children_.at(index); }
  // Re-parents; with keepWorldPose the object stays where it is in the world.
  void SetParent(Transform* newParent, bool keepWorldPose = true);
  bool IsChildOf(const Transform& ancestor) const;

 private:
  Entity* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace sky
