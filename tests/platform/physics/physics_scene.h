#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sky::test {

// Records the contacts its object receives. The record outlives the component, so a test can read
// it after the object is gone; `onContact` lets a test act from inside the contact step.
class ContactProbe : public ComponentOf<ContactProbe> {
 public:
  struct Event {
    char kind;  // 'B' begin, 'S' stay
    std::string other;
    int step;
  };
  struct Record {
    std::vector<Event> events;
    int step = 0;  // set by the test before each fixed step
    int Count(char kind) const {
      int n = 0;
      for (const Event& e : events) n += e.kind == kind;
      return n;
    }
  };

  std::shared_ptr<Record> record = std::make_shared<Record>();
  std::function<void(Entity& self, Entity& other, char kind)> onContact;

  void OnContactBegin(Entity& other) override { Note('B', other); }
  void OnContactStay(Entity& other) override { Note('S', other); }

 private:
  void Note(char kind, Entity& other) {
    record->events.push_back({kind, other.name(), record->step});
    if (onContact) onContact(entity(), other, kind);
  }
};

class PhysicsScene {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  World world;
  PhysicsWorld& physics = world.System<PhysicsWorld>();
  int step = 0;
  std::vector<std::shared_ptr<ContactProbe::Record>> records;

  // A static box.
  Entity& Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
              Transform* parent = nullptr) {
    Entity& o = world.Create(name, parent);
    o.transform().SetLocalPosition(position);
    o.Add<BoxCollider>(size);
    return o;
  }
  // A unit block with a rigid body.
  Entity& Block(const std::string& name, glm::vec3 position, bool kinematic = false,
                Transform* parent = nullptr, glm::vec3 size = glm::vec3(1.0f)) {
    Entity& o = world.Create(name, parent);
    o.transform().SetLocalPosition(position);
    o.Add<RigidBody>(kinematic);
    o.Add<BoxCollider>(size);
    return o;
  }
  // A floor whose top face is at y = 0.
  Entity& Floor(float thickness = 1.0f) {
    Entity& floor =
        Box("Floor", glm::vec3(0.0f, -thickness * 0.5f, 0.0f), glm::vec3(40.0f, thickness, 40.0f));
    floor.SetTag("Floor");
    return floor;
  }
  ContactProbe& Probe(Entity& o) {
    ContactProbe& probe = o.Add<ContactProbe>();
    records.push_back(probe.record);
    return probe;
  }

  // One fixed step straight through the physics world, numbered for the probes.
  void FixedStep() {
    ++step;
    for (const auto& r : records) r->step = step;
    physics.OnFixedStep(World::kFixedStep);
  }
  void FixedSteps(int n) {
    for (int i = 0; i < n; ++i) FixedStep();
  }
  // Whole frames at 60 per second through the world's frame loop.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
};

}  // namespace sky::test
