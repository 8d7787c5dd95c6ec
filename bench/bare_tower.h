#pragma once
// A construction tower straight in Bullet, configured as PhysicsWorld configures it: a floor, a
// stack of kinematic blocks and one falling block. The floor every physics figure is measured
// against.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/physics_world.h"

namespace sky::bench {

constexpr float kStep = 0.02f;
constexpr int kStepsPerDrop = 120;  // the falling block starts again above the tower's top this often
constexpr float kFloorThickness = 1.0f;
constexpr float kFloorSize = 40.0f;
constexpr float kDropAboveTopX = 0.2f, kDropAboveTopY = 1.3f;

// The tower sways about Z by up to 1 degree, as the tower manager makes it.
inline float SwayRadians(int step) {
  return 0.017453292f * std::sin(static_cast<float>(step) * kStep);
}

struct BareTower {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape unitBox{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape floorBox{btVector3(kFloorSize * 0.5f, kFloorThickness * 0.5f, kFloorSize * 0.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> blocks;
  std::vector<btTransform> localPoses;
  btRigidBody* falling = nullptr;
  int steps = 0;
  int64_t touching = 0;

  explicit BareTower(int towerBlocks) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world.setForceUpdateAllAabbs(false);
    btRigidBody& floor = Add(floorBox, 0.0f, btVector3(0.0f, -kFloorThickness * 0.5f, 0.0f));
    world.addRigidBody(&floor, btBroadphaseProxy::StaticFilter,
                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    for (int i = 0; i < towerBlocks; ++i) {
      const btVector3 at(0.0f, 0.5f + static_cast<float>(i), 0.0f);
      btRigidBody& block = Add(unitBox, 0.0f, at);
      block.setCollisionFlags((block.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
      block.forceActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(&block, btBroadphaseProxy::StaticFilter,
                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      blocks.push_back(&block);
      localPoses.emplace_back(btQuaternion::getIdentity(), at);
    }
    falling = &Add(unitBox, 1.0f, btVector3(0.0f, static_cast<float>(towerBlocks) + kDropAboveTopY, 0.0f));
    falling->forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(falling, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }

  btRigidBody& Add(btBoxShape& shape, float mass, const btVector3& at) {
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    info.m_friction = 0.6f;
    info.m_angularDamping = 0.05f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    return *bodies.back();
  }

  // One fixed step: the kinematic blocks take the swaying pose, Bullet steps, the falling block's
  // pose and the touching contacts are read back.
  void Step() {
    if (steps % kStepsPerDrop == 0) {
      const btVector3 above(kDropAboveTopX, kDropAboveTopY, 0.0f);
      const btVector3 top =
          blocks.empty() ? btVector3(0.0f, 0.0f, 0.0f) : blocks.back()->getWorldTransform().getOrigin();
      falling->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), top + above));
      falling->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
      falling->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    const btTransform root(btQuaternion(btVector3(0.0f, 0.0f, 1.0f), SwayRadians(steps)));
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i]->setWorldTransform(root * localPoses[i]);
    world.stepSimulation(kStep, 1, kStep);
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
      for (int p = 0; p < manifold.getNumContacts(); ++p)
        if (manifold.getContactPoint(p).getDistance() <= PhysicsWorld::kContactDistance) {
          ++touching;
          break;
        }
    }
    ++steps;
  }
};

}  // namespace sky::bench
