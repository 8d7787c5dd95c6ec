#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <string>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/rigid_body.h"

namespace sky {
namespace {

// Two bodies touching in a step, named by their ids (lower first) so the pair keeps its name from
// step to step; the pointers are only followed while the bodies are alive.
struct ContactPair {
  uint64_t first;
  uint64_t second;
  PhysicsBody* a;
  PhysicsBody* b;
  bool operator<(const ContactPair& o) const {
    return first != o.first ? first < o.first : second < o.second;
  }
  bool operator==(const ContactPair& o) const { return first == o.first && second == o.second; }
};

// A contact lasts while both bodies are in the world with their colliders, at least one of them is
// dynamic, and neither object is being destroyed.
bool StillInContact(const ContactPair& p) {
  return p.a->alive && p.b->alive && p.a->collides() && p.b->collides() &&
         (p.a->dynamic() || p.b->dynamic()) && !p.a->object->destroyed() && !p.b->object->destroyed();
}

bool TouchesWithin(const btPersistentManifold& manifold, float distance) {
  for (int i = 0; i < manifold.getNumContacts(); ++i)
    if (manifold.getContactPoint(i).getDistance() <= distance) return true;
  return false;
}

// Candidates of a ray from the broadphase, tested exactly against their boxes.
struct NearestBoxOnRay : btBroadphaseRayCallback {
  NearestBoxOnRay(const Ray& ray_in, uint32_t mask_in, float length)
      : ray(ray_in), mask(mask_in), best(length) {
    const btVector3 d = ToBt(ray.direction);
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / d[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
    if (!body || !body->alive || !body->collides()) return true;
    if ((LayerBit(body->object->layer()) & mask) == 0) return true;
    float distance = 0.0f;
    glm::vec3 normal(0.0f);
    if (body->IntersectRay(ray.origin, ray.direction, best, distance, normal) && (!hit || distance < best)) {
      best = distance;
      hit = body;
      hitNormal = normal;
    }
    return true;
  }

  Ray ray;
  uint32_t mask;
  float best;
  const PhysicsBody* hit = nullptr;
  glm::vec3 hitNormal{0.0f};
};

// Bullet keeps 4096 contact manifolds and as many pair algorithms in pools made up front (4 MB); a
// tower of a few hundred blocks touches far fewer pairs, and past the pools Bullet takes more from
// the heap as it needs them, with the same results.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration{SmallPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

  // Declared after the Bullet world: bodies leave it before it goes.
  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  // Bodies removed while contacts are delivered; freed once delivery is over.
  std::vector<std::unique_ptr<PhysicsBody>> removed;
  std::vector<ContactPair> contacts;  // this step, sorted
  std::vector<ContactPair> previous;  // the last step's, sorted; compared by ids only
  std::vector<std::shared_ptr<Component>> receivers;
  uint64_t nextId = 1;
  bool delivering = false;
  bool syncPending = false;

  PhysicsBody* FindBody(const Entity& object) const;
  PhysicsBody& CreateBody(Entity& object);
  void RemoveBody(PhysicsBody& body);
  void CollectContacts();
  void DeliverContacts();
  void Send(const ContactPair& pair, void (Component::*step)(Entity&));
};

PhysicsBody* PhysicsWorld::Impl::FindBody(const Entity& object) const {
  for (const auto& c : object.components()) {
    if (const auto* rb = ComponentCast<const RigidBody>(c.get()); rb && rb->body_) return rb->body_.get();
    if (const auto* bc = ComponentCast<const BoxCollider>(c.get()); bc && bc->body_) return bc->body_.get();
  }
  return nullptr;
}

PhysicsBody& PhysicsWorld::Impl::CreateBody(Entity& object) {
  auto body = std::make_unique<PhysicsBody>(dynamics, object, nextId++);
  body->index = bodies.size();
  bodies.push_back(std::move(body));
  syncPending = true;
  return *bodies.back();
}

void PhysicsWorld::Impl::RemoveBody(PhysicsBody& body) {
  if (body.rigidBody) body.rigidBody->body_.Set(nullptr);
  if (body.collider) body.collider->body_.Set(nullptr);
  body.rigidBody = nullptr;
  body.collider = nullptr;
  body.alive = false;
  const size_t index = body.index;
  std::unique_ptr<PhysicsBody> owned = std::move(bodies[index]);
  if (index + 1 != bodies.size()) {
    bodies[index] = std::move(bodies.back());
    bodies[index]->index = index;
  }
  bodies.pop_back();
  owned->Leave();
  // A delivery in progress may still name the body: keep the record until it ends.
  if (delivering) removed.push_back(std::move(owned));
}

// ---------------------------------------------------------------- attach / detach

void PhysicsWorld::Attach(RigidBody& rigidBody) {
  Impl& m = *impl_;
  if (rigidBody.body_) return;
  Entity& object = rigidBody.entity();
  PhysicsBody* body = m.FindBody(object);
  if (body && body->rigidBody) {
    Log::Error("\"" + object.name() + "\" has more than one RigidBody; only the first moves it.");
    return;
  }
  if (!body) body = &m.CreateBody(object);
  body->rigidBody = &rigidBody;
  rigidBody.body_.Set(body);
  body->Configure();
  body->SetVelocity(rigidBody.velocity_);
  body->SetAngularVelocity(rigidBody.angularVelocity_);
}

void PhysicsWorld::Attach(BoxCollider& collider) {
  Impl& m = *impl_;
  if (collider.body_) return;
  Entity& object = collider.entity();
  PhysicsBody* body = m.FindBody(object);
  if (body && body->collider) {
    Log::Error("\"" + object.name() + "\" has more than one BoxCollider; only the first collides.");
    return;
  }
  if (!body) body = &m.CreateBody(object);
  body->collider = &collider;
  collider.body_.Set(body);
  body->Configure();
}

void PhysicsWorld::Detach(RigidBody& rigidBody) {
  PhysicsBody* body = rigidBody.body_.get();
  if (!body) return;
  rigidBody.velocity_ = body->velocity();
  rigidBody.angularVelocity_ = body->angularVelocity();
  const Entity& object = rigidBody.entity();
  // An object going away (destroyed or deactivated) takes its whole body at once.
  if (!body->collider || object.destroyed() || !object.activeInTree()) {
    impl_->RemoveBody(*body);
    return;
  }
  rigidBody.body_.Set(nullptr);
  body->rigidBody = nullptr;
  body->Configure();
}

void PhysicsWorld::Detach(BoxCollider& collider) {
  PhysicsBody* body = collider.body_.get();
  if (!body) return;
  Entity& object = collider.entity();
  if (object.destroyed() || !object.activeInTree()) {
    if (body->rigidBody) {
      body->rigidBody->velocity_ = body->velocity();
      body->rigidBody->angularVelocity_ = body->angularVelocity();
    }
    impl_->RemoveBody(*body);
    return;
  }
  collider.body_.Set(nullptr);
  body->collider = nullptr;
  // Another enabled box on the object takes over.
  for (const auto& c : object.components()) {
    auto* other = ComponentCast<BoxCollider>(c.get());
    if (other && other != &collider && other->isRunning()) {
      body->collider = other;
      other->body_.Set(body);
      break;
    }
  }
  if (!body->collider && !body->rigidBody) {
    impl_->RemoveBody(*body);
    return;
  }
  body->Configure();
}

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) {
  impl_->dynamics.setGravity(ToBt(gravity_));
  // Only moving bodies need new broadphase boxes each step; static ones get theirs when moved.
  impl_->dynamics.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the world goes; unlink any that did not.
  for (const auto& body : impl_->bodies) {
    if (body->rigidBody) body->rigidBody->body_.Set(nullptr);
    if (body->collider) body->collider->body_.Set(nullptr);
  }
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  gravity_ = gravity;
  impl_->dynamics.setGravity(ToBt(gravity));
  for (const auto& body : impl_->bodies) body->ApplyWorldGravity(gravity);
}

size_t PhysicsWorld::bodyCount() const {
  return impl_->bodies.size();
}
size_t PhysicsWorld::contactCount() const {
  return impl_->previous.size();
}

void PhysicsWorld::SyncTransforms() {
  for (const auto& body : impl_->bodies) body->Follow(false);
  impl_->syncPending = false;
}

void PhysicsWorld::SyncTransforms(const Entity& root) {
  for (BoxCollider* collider : root.GetAllInChildren<BoxCollider>())
    if (PhysicsBody* body = collider->body_.get()) body->Follow(false);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, uint32_t layerMask) {
  const glm::vec3 d = ray.direction;
  const glm::vec3 o = ray.origin;
  const float length2 = glm::dot(d, d);
  if (!(length2 > 0.0f) || !std::isfinite(length2) || !std::isfinite(o.x + o.y + o.z)) return std::nullopt;
  if (impl_->syncPending) SyncTransforms();
  const Ray unit(o, d);  // the cast wants a unit direction, whatever the caller built
  NearestBoxOnRay nearest(unit, layerMask, kRayLength);
  impl_->broadphase.rayTest(ToBt(unit.origin), ToBt(unit.GetPoint(kRayLength)), nearest);
  if (!nearest.hit) return std::nullopt;
  RaycastHit hit;
  hit.object = nearest.hit->object;
  hit.collider = nearest.hit->collider;
  hit.distance = nearest.best;
  hit.point = unit.GetPoint(nearest.best);
  hit.normal = nearest.hitNormal;
  return hit;
}

void PhysicsWorld::OnFixedStep(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  Impl& m = *impl_;
  for (const auto& body : m.bodies) body->Follow(true);
  m.syncPending = false;
  // One call, one step of exactly dt.
  m.dynamics.stepSimulation(dt, 1, dt);
  for (const auto& body : m.bodies) {
    body->unsteppedSeconds = -1.0f;
    if (body->dynamic()) body->WriteBack();
  }
  m.CollectContacts();
  m.DeliverContacts();
}

void PhysicsWorld::OnFrameEnd() {
  drawnLeads_.clear();
  const float dt = world().time().deltaTime;
  for (const auto& body : impl_->bodies) {
    if (body->unsteppedSeconds < 0.0f || !body->dynamic() || !body->object) continue;
    body->unsteppedSeconds = std::min(body->unsteppedSeconds + dt, World::kFixedStep);
    const float t = body->unsteppedSeconds;
    drawnLeads_.push_back({body->object, body->velocity() * t + 0.5f * body->gravity() * t * t});
  }
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::Impl::CollectContacts() {
  contacts.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    if (!TouchesWithin(manifold, kContactDistance)) continue;
    auto* a = static_cast<PhysicsBody*>(manifold.getBody0()->getUserPointer());
    auto* b = static_cast<PhysicsBody*>(manifold.getBody1()->getUserPointer());
    if (!a || !b || a == b) continue;
    if (a->id > b->id) std::swap(a, b);
    contacts.push_back({a->id, b->id, a, b});
  }
  std::sort(contacts.begin(), contacts.end());
  contacts.erase(std::unique(contacts.begin(), contacts.end()), contacts.end());
}

void PhysicsWorld::Impl::DeliverContacts() {
  delivering = true;
  for (const ContactPair& pair : contacts) {
    if (!StillInContact(pair)) continue;
    if (!std::binary_search(previous.begin(), previous.end(), pair)) Send(pair, &Component::OnContactBegin);
    Send(pair, &Component::OnContactStay);
  }
  delivering = false;
  // What still touches is what the next step's begins are told apart from.
  previous.clear();
  for (const ContactPair& pair : contacts)
    if (StillInContact(pair)) previous.push_back(pair);
  contacts.clear();
  removed.clear();
}

void PhysicsWorld::Impl::Send(const ContactPair& pair, void (Component::*step)(Entity&)) {
  for (int side = 0; side < 2; ++side) {
    if (!StillInContact(pair)) return;
    Entity& self = side == 0 ? *pair.a->object : *pair.b->object;
    Entity& other = side == 0 ? *pair.b->object : *pair.a->object;
    // A handler may add or remove components: walk a copy, holding each component alive.
    receivers.assign(self.components().begin(), self.components().end());
    for (const auto& component : receivers) {
      if (!StillInContact(pair)) break;
      (component.get()->*step)(other);
    }
    receivers.clear();
  }
}

}  // namespace sky
