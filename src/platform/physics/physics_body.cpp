/*
 * Keeps one Bullet rigid body in step with an object's transform and components. Configure takes
 * the body out of the Bullet world, sets shape, kind, pose and velocity from the components, and
 * adds it again. Before a step, Follow carries the transform's pose into Bullet, or reconfigures
 * when a setting differs from applied_; after it, WriteBack carries the simulated pose out. Both
 * record that pose in position_ and rotation_, which is how the next Follow tells a move made by
 * code from the simulation's own motion.
 */
#include "platform/physics/physics_body.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>
#include <string>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/std_compat.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

namespace sky {
namespace {

// Bullet multiplies the two frictions of a pair: 0.6 each gives 0.36 together.
constexpr float kFriction = 0.6f;
constexpr float kRestitution = 0.0f;
// A smaller box would have no volume to resolve contacts with.
constexpr float kMinHalfExtent = 0.5e-3f;
// A colliderless body has the inertia of a unit box.
constexpr glm::vec3 kUnitHalfExtents{0.5f};
// How far a dynamic object's transform may drift from the pose we wrote (rounding through parent
// matrices) before we take it as moved by code.
constexpr float kMovedDistance2 = 1e-8f;
// The dot of two unit quaternions is the cosine of half the angle between them, so this allows a
// turn of about a thousandth of a radian; the distance above is squared and allows 1e-4 units.
constexpr float kMovedDot = 1.0f - 1e-7f;

bool Same(float a, float b) {
  return BitCast<uint32_t>(a) == BitCast<uint32_t>(b);
}
bool Same(glm::vec3 a, glm::vec3 b) {
  return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}
bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const WorldPose& p) {
  // A NaN or infinity anywhere carries through the sum (only absurd poses near 1e38 overflow), and
  // s - s is 0 exactly for a finite s.
  const glm::vec3 v = p.position + p.scale;
  const float sum = v.x + v.y + v.z + p.rotation.w + p.rotation.x + p.rotation.y + p.rotation.z;
  return sum - sum == 0.0f;
}

}  // namespace

WorldPose ComputeWorldPose(const Transform& transform) {
  WorldPose pose{transform.localPosition(), transform.localRotation(), transform.localScale()};
  for (const Transform* parent = transform.parent(); parent; parent = parent->parent()) {
    const glm::quat r = parent->localRotation();
    const glm::vec3 s = parent->localScale();
    // Scale, then turn, then shift: under an unturned parent at (10, 0, 0) with scale 2, a local
    // (1, 0, 0) lands at (12, 0, 0).
    pose.position = parent->localPosition() + r * (s * pose.position);
    pose.rotation = r * pose.rotation;
    pose.scale = s * pose.scale;
  }
  return pose;
}

PhysicsBody::PhysicsBody(btDiscreteDynamicsWorld& dynamics, Entity& object_in, uint64_t id_in)
    : object(&object_in), id(id_in), dynamics_(dynamics) {
  shape_ = std::make_unique<btBoxShape>(ToBt(halfExtents_));
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape_.get());
  info.m_friction = kFriction;
  info.m_restitution = kRestitution;
  body_ = std::make_unique<btRigidBody>(info);
  // Contacts and ray candidates come back from Bullet as collision objects; this pointer leads
  // from them to the record, so the record must not change address.
  body_->setUserPointer(this);
}

PhysicsBody::~PhysicsBody() {
  Leave();
}

void PhysicsBody::Leave() {
  // Bullet holds a raw pointer to the body, so it has to be removed before body_ is freed.
  if (inWorld_) dynamics_.removeRigidBody(body_.get());
  inWorld_ = false;
}

PhysicsBody::Settings PhysicsBody::WantedSettings(glm::vec3 scale) const {
  Settings s;
  s.scale = scale;
  if (collider) {
    s.size = collider->size;
    s.center = collider->center;
  }
  if (rigidBody) {
    s.kind = rigidBody->isKinematic() ? BodyKind::kKinematic : BodyKind::kDynamic;
    s.mass = rigidBody->mass;
    s.gravity = rigidBody->useGravity;
    s.linearDamping = rigidBody->linearDamping;
    s.angularDamping = rigidBody->angularDamping;
  }
  return s;
}

bool PhysicsBody::SettingsChanged(glm::vec3 scale) const {
  const Settings& a = applied_;
  if (!Same(scale, a.scale)) return true;
  if (collider && (!Same(collider->size, a.size) || !Same(collider->center, a.center))) return true;
  // Without a RigidBody the wanted kind is static, and the mass, gravity and damping values have
  // no effect.
  if (!rigidBody) return a.kind != BodyKind::kStatic;
  const BodyKind kind = rigidBody->isKinematic() ? BodyKind::kKinematic : BodyKind::kDynamic;
  return kind != a.kind || !Same(rigidBody->mass, a.mass) || rigidBody->useGravity != a.gravity ||
         !Same(rigidBody->linearDamping, a.linearDamping) ||
         !Same(rigidBody->angularDamping, a.angularDamping);
}

void PhysicsBody::Configure() {
  Configure(ComputeWorldPose(object->transform()));
}

void PhysicsBody::Configure(const WorldPose& pose) {
  // Read before kind_ is overwritten below: velocity is carried over only from dynamic to dynamic.
  const bool wasDynamic = inWorld_ && kind_ == BodyKind::kDynamic;
  const btVector3 linear = wasDynamic ? body_->getLinearVelocity() : btVector3(0, 0, 0);
  const btVector3 angular = wasDynamic ? body_->getAngularVelocity() : btVector3(0, 0, 0);
  // Bullet fixes the filter group and mask when a body is added, and removal also drops its cached
  // pairs, so no contact made with the old shape survives.
  if (inWorld_) dynamics_.removeRigidBody(body_.get());
  inWorld_ = false;

  // The raw values are stored even when a fallback replaces them below; otherwise SettingsChanged
  // would ask for a new Configure at every Follow.
  applied_ = WantedSettings(pose.scale);
  kind_ = applied_.kind;
  // A size of (2, 1, 1) under a scale of (-3, 1, 1) gives half extents of (3, 0.5, 0.5); the
  // offset below keeps the sign, so a mirrored object mirrors its collider's centre.
  glm::vec3 halfExtents = collider ? glm::abs(applied_.size * pose.scale) * 0.5f : kUnitHalfExtents;
  offset_ = collider ? applied_.center * pose.scale : glm::vec3(0.0f);
  if (!Finite(halfExtents) || !Finite(offset_)) {
    Log::Error("BoxCollider of \"" + object->name() +
               "\" has a size or centre that is not finite; a unit box is used.");
    halfExtents = kUnitHalfExtents;
    offset_ = glm::vec3(0.0f);
  }
  ApplyShape(glm::max(halfExtents, glm::vec3(kMinHalfExtent)));
  ApplyKind();

  WorldPose start = pose;
  if (!Finite(start)) start = WorldPose{};  // reported by Follow; keep Bullet away from NaN
  position_ = start.position;
  rotation_ = start.rotation;
  body_->setCenterOfMassTransform(BodyTransform(start));
  // dynamic() now answers for the new kind. A body that stays dynamic also keeps its
  // unsteppedSeconds count running.
  const bool keepMotion = wasDynamic && dynamic();
  if (!dynamic()) {
    unsteppedSeconds = -1.0f;
  } else if (!wasDynamic) {
    unsteppedSeconds = 0.0f;
  }
  body_->setLinearVelocity(keepMotion ? linear : btVector3(0, 0, 0));
  body_->setAngularVelocity(keepMotion ? angular : btVector3(0, 0, 0));
  // setCenterOfMassTransform copied the velocities from before the two calls above into the
  // interpolation ones, so they are brought up to date here.
  body_->setInterpolationLinearVelocity(body_->getLinearVelocity());
  body_->setInterpolationAngularVelocity(body_->getAngularVelocity());

  // Kinematic bodies share the static group, so kinematic and static bodies never pair up; a body
  // without a collider pairs with nothing.
  int group = btBroadphaseProxy::DefaultFilter;
  int mask = btBroadphaseProxy::AllFilter;
  if (!collides()) {
    mask = 0;
  } else if (!dynamic()) {
    group = btBroadphaseProxy::StaticFilter;
    mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  }
  dynamics_.addRigidBody(body_.get(), group, mask);
  // With forced box updates off, Bullet's step refreshes the boxes of active bodies only; a
  // sleeping static body is skipped, and Follow refreshes its box when it moves.
  if (kind_ == BodyKind::kStatic) body_->forceActivationState(ISLAND_SLEEPING);
  inWorld_ = true;
}

void PhysicsBody::ApplyShape(glm::vec3 halfExtents) {
  if (shape_ && halfExtents == halfExtents_) return;
  auto shape = std::make_unique<btBoxShape>(ToBt(halfExtents));
  body_->setCollisionShape(shape.get());
  // The old shape is freed here, after the body already points to the new one.
  shape_ = std::move(shape);
  halfExtents_ = halfExtents;
}

void PhysicsBody::ApplyKind() {
  // Both kind flags are cleared first, as the body may have been of another kind until now.
  int flags = body_->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (!dynamic()) {
    body_->setMassProps(0.0f, btVector3(0, 0, 0));
    // A kinematic body must not carry the static flag, or Bullet would never read its motion.
    flags |= kind_ == BodyKind::kKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                           : btCollisionObject::CF_STATIC_OBJECT;
    body_->setCollisionFlags(flags);
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
    body_->setDamping(0.0f, 0.0f);
    body_->forceActivationState(kind_ == BodyKind::kKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body_->updateInertiaTensor();
    return;
  }
  float mass = applied_.mass;
  // Written as a negated comparison so that NaN is caught along with zero and negative masses.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Error("RigidBody of \"" + object->name() + "\" has mass " + std::to_string(mass) + "; 1 is used.");
    mass = 1.0f;
  }
  body_->setCollisionFlags(flags);
  btVector3 inertia(0, 0, 0);
  // Uses the shape's current size, so ApplyShape has to run before ApplyKind. A unit cube of mass
  // 6 gets 6 / 12 * (1 + 1) = 1 about each axis.
  shape_->calculateLocalInertia(mass, inertia);
  body_->setMassProps(mass, inertia);
  const auto damping = [](float d) { return std::isfinite(d) ? d : 0.0f; };  // Bullet clamps to 0..1
  body_->setDamping(damping(applied_.linearDamping), damping(applied_.angularDamping));
  if (applied_.gravity) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);  // the world sets it when added
  } else {
    // The flag stops addRigidBody from giving the body the world's gravity; the next line clears
    // what an earlier configuration left.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
  // Never asleep: a body resting on a moving kinematic one must keep moving with it.
  body_->forceActivationState(DISABLE_DEACTIVATION);
  body_->updateInertiaTensor();
}

btTransform PhysicsBody::BodyTransform(const WorldPose& pose) const {
  // Bullet builds the basis dividing by the quaternion's squared length, so a chain's rounding
  // needs no normalising here.
  // A degenerate (zero) rotation would divide by zero there: it stands for no turn at all.
  const glm::quat r = glm::dot(pose.rotation, pose.rotation) > 1e-12f ? pose.rotation : glm::quat(1, 0, 0, 0);
  // The offset turns with the object: an offset of (0, 1, 0) on an object at the origin turned 90
  // degrees about z puts the box centre at (-1, 0, 0).
  const glm::vec3 origin = offset_ == glm::vec3(0.0f) ? pose.position : pose.position + r * offset_;
  return btTransform(ToBt(r), ToBt(origin));
}

void PhysicsBody::MoveTo(const WorldPose& pose, bool refreshBox) {
  position_ = pose.position;
  rotation_ = pose.rotation;
  btTransform& t = body_->getWorldTransform();
  t = BodyTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
  // transforms, so for that kind the old one is left in place: 0.1 units in a 0.02 second step
  // reads as 5 units per second. A dynamic body is simply placed, with its velocity unchanged.
  if (dynamic()) body_->setInterpolationWorldTransform(t);
  if (refreshBox) dynamics_.updateSingleAabb(body_.get());
}

void PhysicsBody::Follow(bool inStep) {
  const WorldPose pose = ComputeWorldPose(object->transform());
  if (!Finite(pose)) {
    // Logged once per bad spell; a finite pose arms the message again.
    if (!reportedBadPose_)
      Log::Error("\"" + object->name() + "\" has a pose that is not finite; its body stays where it was.");
    reportedBadPose_ = true;
    return;
  }
  reportedBadPose_ = false;
  if (SettingsChanged(pose.scale)) {
    Configure(pose);
    return;
  }
  if (dynamic()) {
    const glm::vec3 d = pose.position - position_;
    const bool moved =
        glm::dot(d, d) > kMovedDistance2 || std::abs(glm::dot(pose.rotation, rotation_)) < kMovedDot;
    if (moved) MoveTo(pose, !inStep);
    return;
  }
  // An exact compare is enough here, since the simulation does not write these poses back.
  if (pose.position == position_ && pose.rotation == rotation_) return;
  // The step refreshes the boxes of kinematic bodies itself; static ones are ours to refresh.
  MoveTo(pose, kind_ == BodyKind::kStatic || !inStep);
}

void PhysicsBody::WriteBack() {
  const btTransform& t = body_->getWorldTransform();
  const glm::quat r = ToGlm(t.getRotation());
  // Undoes BodyTransform: a box centre at (-1, 0, 0), turned 90 degrees about z with offset (0, 1,
  // 0), puts the object back at the origin.
  const glm::vec3 p = ToGlm(t.getOrigin()) - r * offset_;
  object->transform().SetPositionAndRotation(p, r);
  position_ = p;
  rotation_ = r;
}

glm::vec3 PhysicsBody::velocity() const {
  // This is the velocity of the box centre; with an offset collider on a turning body, the
  // object's own origin moves differently.
  return dynamic() ? ToGlm(body_->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsBody::SetVelocity(glm::vec3 velocity) {
  if (dynamic()) body_->setLinearVelocity(ToBt(velocity));
}

glm::vec3 PhysicsBody::angularVelocity() const {
  return dynamic() ? ToGlm(body_->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsBody::SetAngularVelocity(glm::vec3 angularVelocity) {
  if (dynamic()) body_->setAngularVelocity(ToBt(angularVelocity));
}

glm::vec3 PhysicsBody::gravity() const {
  return ToGlm(body_->getGravity());
}

void PhysicsBody::ApplyWorldGravity(glm::vec3 gravity) {
  // The check keeps a body without gravity at the zero set in ApplyKind.
  if (dynamic() && applied_.gravity) body_->setGravity(ToBt(gravity));
}

bool PhysicsBody::IntersectRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, float& distance,
                               glm::vec3& normal) const {
  // Slab test in the box's own frame.
  const btTransform& t = body_->getWorldTransform();
  // The basis is a pure rotation, so its transpose is its inverse, and distances along the ray
  // stay the same in the box's frame.
  const btMatrix3x3 toLocal = t.getBasis().transpose();
  const glm::vec3 o = ToGlm(toLocal * (ToBt(origin) - t.getOrigin()));
  const glm::vec3 d = ToGlm(toLocal * ToBt(direction));
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    const float h = halfExtents_[i];
    // Parallel to this pair of faces the ray never crosses them, so it must already start between
    // them; this also avoids dividing by zero.
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -h || o[i] > h) return false;
      continue;
    }
    float t1 = (-h - o[i]) / d[i];
    float t2 = (h - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      enterAxis = i;
    }
    exit = std::min(exit, t2);
  }
  // With half extents 0.5 at the origin, a ray from (-2, 0, 0) along +x gets enter 1.5 and exit
  // 2.5 and hits at 1.5. A negative enter means the ray starts inside the box or past it. The
  // outputs are written only on a hit.
  if (enterAxis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) return false;
  btVector3 localNormal(0, 0, 0);
  // The face that was entered looks against the ray: travelling along +x gives the normal (-1, 0,
  // 0), which is then turned into world space.
  localNormal[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
  normal = ToGlm(t.getBasis() * localNormal);
  distance = enter;
  return true;
}

}  // namespace sky
