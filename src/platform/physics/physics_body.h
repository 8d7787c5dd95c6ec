#pragma once

// Internal to the physics module: the Bullet side of one body. Only sources in src/platform/physics
// include this header; everything else sees PhysicsBody as an opaque name.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace sky {

class BoxCollider;
class Entity;
class RigidBody;
class Transform;

enum class BodyKind { kStatic, kKinematic, kDynamic };

// A transform's world position, rotation and lossy scale, composed along the parents in one walk
// (exact for chains without non-uniform scale under rotation, like Transform::worldScale).
struct WorldPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};
WorldPose ComputeWorldPose(const Transform& transform);

inline btVector3 ToBt(glm::vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(glm::quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// One object in the physics world: its RigidBody and/or BoxCollider and the Bullet body made from
// them. The Bullet body's frame is the centre of the collider box; the object's pose is that frame
// moved back by the (scaled, turned) collider centre.
struct PhysicsBody {
  PhysicsBody(btDiscreteDynamicsWorld& dynamics, Entity& object, uint64_t id);
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  BodyKind kind() const { return kind_; }
  bool dynamic() const { return kind_ == BodyKind::kDynamic; }
  // Only a body with a collider touches anything or is hit by rays.
  bool collides() const { return collider != nullptr; }

  // Takes kind, shape, mass and filters from the components and the pose from the transform, and
  // (re-)enters the Bullet world. A body that stays dynamic keeps its velocity; any other starts
  // at rest.
  void Configure();
  // Leaves the Bullet world for good.
  void Leave();
  // Step 1 of the fixed step: static and kinematic bodies take the transform's pose, a dynamic body
  // moved by code is put where it was moved; changed settings are taken up. Outside the step the
  // broadphase box is refreshed at once.
  void Follow(bool inStep);
  // Step 3: a dynamic body's pose goes back to its transform.
  void WriteBack();

  // Frame seconds since the body turned dynamic, while it has had no fixed step since; else below 0.
  float unsteppedSeconds = -1.0f;

  glm::vec3 velocity() const;
  // The gravity the body falls by (none for a body that does not use it).
  glm::vec3 gravity() const;
  void SetVelocity(glm::vec3 velocity);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 angularVelocity);
  void ApplyWorldGravity(glm::vec3 gravity);

  // Where the ray (unit direction) enters this body's box, within maxDistance. A ray that starts
  // inside the box does not enter it.
  bool IntersectRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, float& distance,
                    glm::vec3& normal) const;

  Entity* object;
  RigidBody* rigidBody = nullptr;
  BoxCollider* collider = nullptr;
  const uint64_t id;  // never reused, so a pair of ids names one contact for good
  size_t index = 0;   // place in the world's body list
  bool alive = true;  // false once removed; the record may linger until contact delivery ends

 private:
  // The inputs a body was configured from, kept raw so that a change is seen with a few compares.
  struct Settings {
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    glm::vec3 scale{1.0f};
    BodyKind kind = BodyKind::kStatic;
    float mass = 0.0f;
    bool gravity = true;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
  };

  Settings WantedSettings(glm::vec3 scale) const;
  // Bit for bit, so a NaN setting counts as unchanged and is reported once.
  bool SettingsChanged(glm::vec3 scale) const;
  void Configure(const WorldPose& pose);
  void ApplyShape(glm::vec3 halfExtents);
  void ApplyKind();
  btTransform BodyTransform(const WorldPose& pose) const;
  void MoveTo(const WorldPose& pose, bool refreshBox);

  btDiscreteDynamicsWorld& dynamics_;
  std::unique_ptr<btBoxShape> shape_;
  std::unique_ptr<btRigidBody> body_;
  bool inWorld_ = false;
  BodyKind kind_ = BodyKind::kStatic;
  Settings applied_;             // as last configured, in raw form to notice changes
  glm::vec3 halfExtents_{0.5f};  // of the Bullet box
  glm::vec3 offset_{0.0f};       // scaled collider centre, object frame
  glm::vec3 position_{0.0f};     // the object's pose when last taken or written
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool reportedBadPose_ = false;
};

}  // namespace sky
