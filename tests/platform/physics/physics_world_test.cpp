/*
 * Exercises the physics world's contacts, fixed stepping and ray casts. A test builds its own
 * scene, drives it by numbered fixed steps or whole frames, then checks poses, recorded contact
 * events or ray hits against numbers worked out by hand. Steps through FixedStep call the physics
 * directly and number the events, while Frames goes through the world's frame loop, which also
 * does the end-of-frame work such as removing destroyed objects. Probe handlers change bodies,
 * colliders and objects from inside the contact step, because the contacts reported after such a
 * change are what several tests check.
 */
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <utility>

#include "physics_scene.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/math/motion.h"

namespace sky {
namespace {

using test::ContactProbe;
using test::PhysicsScene;

// A tower base and three kinematic blocks under one root, standing on a static floor.
struct TowerScene : PhysicsScene {
  // These initialisers run in declaration order after the base scene is built, so the root must
  // stay above the blocks that take its transform as parent. Unit blocks centred at 0.5, 1.5 and
  // 2.5 touch face to face, which puts the tower's upper face at y = 3.
  Entity& floor = Floor();
  Entity& root = world.Create("TowerRoot");
  Entity& base = Block("Base", glm::vec3(0.0f, 0.5f, 0.0f), true, &root.transform());
  Entity& middle = Block("Middle", glm::vec3(0.0f, 1.5f, 0.0f), true, &root.transform());
  Entity& top = Block("Top", glm::vec3(0.0f, 2.5f, 0.0f), true, &root.transform());
};

// Lets its kinematic block go, thrown, in the frame a test asks for: as a tap does.
class LetGo : public ComponentOf<LetGo> {
 public:
  bool now = false;
  glm::vec3 throwVelocity{2.0f, -1.0f, 0.0f};
  void OnFrame() override {
    // The exchange clears the flag as it reads it, so one request gives one throw and later frames
    // do nothing.
    if (!std::exchange(now, false)) return;
    RigidBody& body = *entity().Get<RigidBody>();
    // The body has to be dynamic before the throw, since a velocity change given to a kinematic
    // body is ignored.
    body.SetKinematic(false);
    body.AddVelocityChange(throwVelocity);
  }
};

// ---------------------------------------------------------------- the drawn lead

TEST(PhysicsWorld, ABlockLetGoIsDrawnAheadUntilItsFirstStepWhileItsPoseStays) {
  PhysicsScene s;
  Entity& block = s.Block("Hanging", glm::vec3(0.0f, 5.0f, 0.0f), true);
  LetGo& letGo = block.Add<LetGo>();
  s.world.Step(PhysicsScene::kFrame);
  s.world.Step(PhysicsScene::kFrame);
  s.world.Step(PhysicsScene::kFrame);
  EXPECT_TRUE(s.physics.drawnLeads().empty()) << "a kinematic body leads nothing";
  // Three frames of 1/60 s held two steps of 0.02 s: the next frame has none.
  letGo.now = true;
  s.world.Step(PhysicsScene::kFrame);
  ASSERT_EQ(s.physics.drawnLeads().size(), 1u);
  const PhysicsWorld::DrawnLead& lead = s.physics.drawnLeads().front();
  EXPECT_EQ(lead.object, &block);
  const float t = PhysicsScene::kFrame;
  // Uniform acceleration over one frame of 1/60 s: x leads by 2 / 60 = 0.0333, and y by -1 / 60 -
  // 0.5 * 9.81 / 3600 = -0.0180.
  const glm::vec3 expected = letGo.throwVelocity * t + 0.5f * PhysicsWorld::kDefaultGravity * t * t;
  EXPECT_NEAR(lead.offset.x, expected.x, 1e-5f);
  EXPECT_NEAR(lead.offset.y, expected.y, 1e-5f);
  EXPECT_EQ(block.transform().position(), glm::vec3(0.0f, 5.0f, 0.0f)) << "only the picture leads";
  // Its first step moves the body itself, and the lead ends.
  s.world.Step(PhysicsScene::kFrame);
  EXPECT_TRUE(s.physics.drawnLeads().empty());
  EXPECT_GT(block.transform().position().x, 0.0f);
}

// ---------------------------------------------------------------- contacts

TEST(PhysicsWorld, DroppedBlockGetsOneBeginThenAStayEveryStepUntilMadeKinematic) {
  TowerScene s;
  ContactProbe& topProbe = s.Probe(s.top);
  // The block's lower face starts at 4.5 and the tower's upper face is at 3, so it falls 1.5
  // units, about 0.55 s or 28 steps. The 150 steps leave ample time for landing and for all the
  // stays the handler waits for.
  Entity& block = s.Block("Falling", glm::vec3(0.1f, 5.0f, 0.0f));
  ContactProbe& probe = s.Probe(block);
  int staysBeforeFreeze = 5;
  probe.onContact = [&](Entity& self, Entity&, char kind) {
    // The counter reaches zero on the fifth stay and at no other call. From then on both bodies
    // are kinematic, a pair that makes no contacts, so the record ends at one begin plus five
    // stays, six events.
    if (kind == 'S' && --staysBeforeFreeze == 0) self.Get<RigidBody>()->SetKinematic(true);
  };
  s.FixedSteps(150);

  const auto& events = probe.record->events;
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, 'B');
  EXPECT_EQ(events[0].other, "Top");
  for (size_t i = 1; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, 'S');
    EXPECT_EQ(events[i].other, "Top");
    // The first stay comes in the step of the begin, then one in every following step.
    EXPECT_EQ(events[i].step, events[0].step + static_cast<int>(i) - 1);
  }
  // The tower block hears the same contact, and nothing from its kinematic neighbours or the floor.
  EXPECT_EQ(topProbe.record->Count('B'), 1);
  EXPECT_EQ(topProbe.record->Count('S'), 5);
  for (const auto& e : topProbe.record->events) EXPECT_EQ(e.other, "Falling");
  EXPECT_EQ(s.physics.contactCount(), 0u);
}

// Freezing and reparenting happen while the step that moved the block is still reporting its
// contacts. The test guards against that step, or a later one, writing the simulated pose or speed
// back over the frozen block.
TEST(PhysicsWorld, BlockMadeKinematicInsideContactStepStaysPut) {
  PhysicsScene s;
  s.Floor();
  Entity& root = s.world.Create("TowerRoot");
  Entity& block = s.Block("Falling", glm::vec3(0.0f, 2.0f, 0.0f));
  block.Get<RigidBody>()->AddVelocityChange(glm::vec3(5.0f, -1.0f, 0.0f));
  ContactProbe& probe = s.Probe(block);
  glm::vec3 frozenAt(0.0f);
  glm::quat frozenRotation(1.0f, 0.0f, 0.0f, 0.0f);
  probe.onContact = [&](Entity& self, Entity&, char kind) {
    if (kind != 'S') return;
    self.Get<RigidBody>()->SetKinematic(true);
    self.transform().SetParent(&root.transform());  // as a landed block joins the tower
    // The pose is read after both changes, so any later movement of the block shows up as a
    // difference from it.
    frozenAt = self.transform().position();
    frozenRotation = self.transform().rotation();
  };
  s.Frames(120);

  RigidBody& body = *block.Get<RigidBody>();
  EXPECT_TRUE(body.isKinematic());
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
  EXPECT_EQ(probe.record->Count('B'), 1);
  EXPECT_EQ(probe.record->Count('S'), 1);
  EXPECT_GT(frozenAt.x, 0.5f);  // it was sliding when it froze
  const glm::vec3 now = block.transform().position();
  EXPECT_NEAR(now.x, frozenAt.x, 1e-5f);
  EXPECT_NEAR(now.y, frozenAt.y, 1e-5f);
  EXPECT_NEAR(now.z, frozenAt.z, 1e-5f);
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(block.transform().rotation(), frozenRotation)), 1.0f, 1e-6f);
}

TEST(PhysicsWorld, KinematicAndStaticBodiesNeverTouchEachOther) {
  // Overlapping pairs of every kind of body; only pairs with a dynamic body make contacts.
  enum Kind { kStatic, kKinematic, kDynamic };
  struct Case {
    Kind a, b;
    bool touches;
  };
  const Case cases[] = {
      {kStatic, kStatic, false}, {kStatic, kKinematic, false}, {kKinematic, kKinematic, false},
      {kStatic, kDynamic, true}, {kKinematic, kDynamic, true}, {kDynamic, kDynamic, true},
  };
  for (const Case& c : cases) {
    PhysicsScene s;
    const auto make = [&](const std::string& name, Kind kind, glm::vec3 at) -> Entity& {
      Entity& o = kind == kStatic ? s.Box(name, at) : s.Block(name, at, kind == kKinematic);
      // A static box has no rigid body, so the pointer is null for it. Gravity is off for the
      // others so that nothing but the overlap plays a part in the single step.
      if (RigidBody* rb = o.Get<RigidBody>()) rb->useGravity = false;
      return o;
    };
    ContactProbe& a = s.Probe(make("A", c.a, glm::vec3(0.0f)));
    // Unit boxes 0.6 apart overlap by 0.4, so each pair already intersects when the step runs. A
    // touching pair reports its begin and its first stay in that same step, hence one expected
    // value for both counts.
    ContactProbe& b = s.Probe(make("B", c.b, glm::vec3(0.6f, 0.0f, 0.0f)));
    s.FixedStep();
    const int expected = c.touches ? 1 : 0;
    EXPECT_EQ(a.record->Count('B'), expected) << c.a << " with " << c.b;
    EXPECT_EQ(b.record->Count('B'), expected) << c.a << " with " << c.b;
    EXPECT_EQ(a.record->Count('S'), expected) << c.a << " with " << c.b;
  }
}

// Two probes sit on the same floor object, so a dispatch that stopped at the first component of a
// kind would leave floorSecond empty. Ten steps must give one begin and at least five stays; the
// loose bound leaves open in which step the touching faces first count as a contact.
TEST(PhysicsWorld, ContactsReachEveryComponentOfBothObjectsBeginFirst) {
  PhysicsScene s;
  Entity& floor = s.Floor();
  ContactProbe& floorFirst = s.Probe(floor);
  ContactProbe& floorSecond = s.Probe(floor);
  Entity& block = s.Block("Block", glm::vec3(0.0f, 0.5f, 0.0f));
  ContactProbe& blockProbe = s.Probe(block);
  s.FixedSteps(10);
  for (const ContactProbe* p : {&floorFirst, &floorSecond, &blockProbe}) {
    ASSERT_FALSE(p->record->events.empty());
    EXPECT_EQ(p->record->events.front().kind, 'B');
    EXPECT_EQ(p->record->Count('B'), 1);
    EXPECT_GE(p->record->Count('S'), 5);
  }
  EXPECT_EQ(floorFirst.record->events.front().other, "Block");
  EXPECT_EQ(blockProbe.record->events.front().other, "Floor");
}

// Who destroys the falling block, and in which callback.
struct DestroyCase {
  // Picks whose probe does the destroying: the block's own when true, the floor's when false. Both
  // are tried because the two sides of a contact are told one after the other, and the destruction
  // may fall before or after the other side has heard.
  bool byBlockItself;
  char during;
  // Counts calls of the chosen kind including the one that destroys: 1 acts on the first matching
  // call, 4 on the fourth. Begin is paired with 1 alone, as a block resting on the floor gets a
  // single begin.
  int afterCalls;  // the destroying handler's calls before it acts
};

TEST(PhysicsWorld, DestroyedObjectGetsNoContactAfterDestruction) {
  const DestroyCase cases[] = {{true, 'B', 1},  {true, 'S', 1},  {true, 'S', 4},
                               {false, 'B', 1}, {false, 'S', 1}, {false, 'S', 4}};
  for (const DestroyCase& c : cases) {
    PhysicsScene s;
    Entity& floor = s.Floor();
    ContactProbe& floorProbe = s.Probe(floor);
    Entity& block = s.Block("Block", glm::vec3(0.0f, 0.6f, 0.0f));
    ContactProbe& blockProbe = s.Probe(block);
    ContactProbe& killer = c.byBlockItself ? blockProbe : floorProbe;
    size_t blockEventsAtDeath = 0;
    size_t floorEventsAtDeath = 0;
    int calls = 0;
    bool destroyed = false;
    // Shared copies of the records keep them alive once the block and its probe are gone. The
    // handler captures them by value for the same reason, and the checks below read them after the
    // removal.
    auto blockRecord = blockProbe.record;
    auto floorRecord = floorProbe.record;
    killer.onContact = [&, blockRecord, floorRecord](Entity&, Entity&, char kind) {
      // The destroyed flag comes first so that the handler acts once, whatever further calls it
      // gets. The call counter moves only for events of the chosen kind.
      if (destroyed || kind != c.during || ++calls < c.afterCalls) return;
      s.world.Destroy(block);
      destroyed = true;
      // A probe stores its event before it calls the handler, so the event being handled is
      // already in these sizes. Any growth afterwards is a contact reported for an object that has
      // been destroyed, even within the same step.
      blockEventsAtDeath = blockRecord->events.size();
      floorEventsAtDeath = floorRecord->events.size();
    };
    s.Frames(60);  // the block is removed at the end of its frame; later frames must not miss it
    ASSERT_TRUE(destroyed) << c.byBlockItself << c.during << c.afterCalls;
    EXPECT_EQ(blockRecord->events.size(), blockEventsAtDeath) << c.byBlockItself << c.during << c.afterCalls;
    EXPECT_EQ(floorRecord->events.size(), floorEventsAtDeath) << c.byBlockItself << c.during << c.afterCalls;
    // The floor's body is the one left; the block's body and its contact must both be gone.
    EXPECT_EQ(s.physics.bodyCount(), 1u);
    EXPECT_EQ(s.physics.contactCount(), 0u);
  }
}

TEST(PhysicsWorld, ColliderSwitchedOffEndsItsContacts) {
  // The block's own collider or the floor's, switched off from test code or from a handler.
  struct Case {
    bool floorsCollider;
    bool fromHandler;
  };
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    PhysicsScene s;
    Entity& floor = s.Floor();
    ContactProbe& floorProbe = s.Probe(floor);
    // The block starts 0.05 above its resting height and lands after about five steps, so ten
    // steps leave room for the three stays the handler waits for.
    Entity& block = s.Block("Block", glm::vec3(0.0f, 0.55f, 0.0f));
    ContactProbe& blockProbe = s.Probe(block);
    BoxCollider& target = *(c.floorsCollider ? floor : block).Get<BoxCollider>();
    size_t blockEvents = 0;
    size_t floorEvents = 0;
    // The sizes are taken straight after the switch, so they are the final counts for both sides.
    // In the handler case the floor may or may not have heard the current stay yet; either way its
    // record must not grow from here.
    const auto switchOff = [&] {
      target.SetEnabled(false);
      blockEvents = blockProbe.record->events.size();
      floorEvents = floorProbe.record->events.size();
    };
    if (c.fromHandler) {
      blockProbe.onContact = [&](Entity&, Entity&, char kind) {
        // The enabled check keeps the switch to a single use, so the saved sizes are not
        // overwritten by a later call.
        if (kind == 'S' && target.enabled() && blockProbe.record->Count('S') == 3) switchOff();
      };
      s.FixedSteps(10);
    } else {
      s.FixedSteps(10);
      switchOff();
    }
    ASSERT_FALSE(target.enabled());
    ASSERT_GE(blockEvents, 3u);
    // Fifty steps are one second, in which a free fall covers about 5 units. That takes the block
    // far below -2 if no contact holds it.
    s.FixedSteps(50);
    EXPECT_EQ(blockProbe.record->events.size(), blockEvents) << c.floorsCollider << c.fromHandler;
    EXPECT_EQ(floorProbe.record->events.size(), floorEvents) << c.floorsCollider << c.fromHandler;
    // Nothing holds the block up any more.
    EXPECT_LT(block.transform().position().y, -2.0f) << c.floorsCollider << c.fromHandler;
  }
}

// Two spells of three steps with the collider on are split by three steps with it off. Each spell
// should give one begin and three stays, so 2 and 6 in total; a contact wrongly kept over the gap
// would show a single begin.
TEST(PhysicsWorld, ColliderSwitchedBackOnStartsANewContact) {
  PhysicsScene s;
  s.Floor();
  Entity& block = s.Block("Block", glm::vec3(0.0f, 0.5f, 0.0f), true);
  ContactProbe& probe = s.Probe(block);
  block.Get<RigidBody>()->SetKinematic(false);
  s.FixedSteps(3);
  block.Get<BoxCollider>()->SetEnabled(false);
  block.Get<RigidBody>()->SetKinematic(true);  // hold it in place while the collider is off
  s.FixedSteps(3);
  block.Get<BoxCollider>()->SetEnabled(true);
  block.Get<RigidBody>()->SetKinematic(false);
  s.FixedSteps(3);
  EXPECT_EQ(probe.record->Count('B'), 2);
  EXPECT_EQ(probe.record->Count('S'), 6);
}

TEST(PhysicsWorld, DeactivatedObjectLeavesThePhysicsWorld) {
  PhysicsScene s;
  s.Floor();
  Entity& block = s.Block("Block", glm::vec3(0.0f, 0.55f, 0.0f));
  ContactProbe& probe = s.Probe(block);
  probe.onContact = [&](Entity& self, Entity&, char kind) {
    // Deactivating inside the first stay must cut off all later events, which leaves one begin and
    // one stay. The body count then drops to the floor's alone, and goes back to two as soon as
    // the block is active again, without a step in between.
    if (kind == 'S') self.SetActive(false);
  };
  s.FixedSteps(20);
  EXPECT_EQ(probe.record->Count('B'), 1);
  EXPECT_EQ(probe.record->Count('S'), 1);
  EXPECT_EQ(s.physics.bodyCount(), 1u);
  block.SetActive(true);
  EXPECT_EQ(s.physics.bodyCount(), 2u);
}

// ---------------------------------------------------------------- stepping

TEST(PhysicsWorld, OneFixedStepAdvancesBodiesByExactlyOneStep) {
  PhysicsScene s;
  Entity& block = s.Block("Block", glm::vec3(0.0f));
  RigidBody& body = *block.Get<RigidBody>();
  body.useGravity = false;
  body.SetVelocity(glm::vec3(1.0f, 0.0f, 0.0f));
  // One step at speed 1 moves the body 0.02. FixedStep calls the physics directly, so the three
  // frames below still run two steps of their own, giving 0.02 + 2 * 0.02 = 0.06.
  s.FixedStep();
  EXPECT_NEAR(block.transform().position().x, 0.02f, 1e-6f);
  // Three frames of 1/60 s hold two fixed steps of 0.02 s.
  s.Frames(3);
  EXPECT_NEAR(block.transform().position().x, 0.06f, 1e-5f);
}

// At speed 30 a block travels 0.6 in a step, as much as the smallest block's size and more than
// half the floor's thickness of 1. This is where a step could carry it past the floor's middle.
TEST(PhysicsWorld, FallingBlockDoesNotTunnelThroughAThinFloor) {
  struct Case {
    float speed;
    float blockSize;
  };
  const Case cases[] = {{10.0f, 1.0f}, {20.0f, 1.0f}, {30.0f, 1.0f}, {30.0f, 0.6f}, {30.0f, 2.0f}};
  for (const Case& c : cases) {
    // Start heights spread over one step's travel, so every phase of arrival is tried.
    for (int phase = 0; phase < 6; ++phase) {
      PhysicsScene s;
      s.Floor(1.0f);
      // The lower face starts 3 units above the floor plus a sixth of a step's travel per phase.
      // At speed 30 that is 0.1 per phase, so the six phases cover 0 to 0.5 of the 0.6 travelled
      // in one step.
      const float startY = 3.0f + c.blockSize * 0.5f + phase * c.speed * World::kFixedStep / 6.0f;
      Entity& block = s.Block("Block", glm::vec3(0.0f, startY, 0.0f), false, nullptr, glm::vec3(c.blockSize));
      block.Get<RigidBody>()->SetVelocity(glm::vec3(0.0f, -c.speed, 0.0f));
      // The lowest point is tracked over every step because the final height alone would hide a
      // deep dip that was pushed back out.
      float lowest = startY;
      for (int i = 0; i < 100; ++i) {
        s.FixedStep();
        lowest = std::min(lowest, block.transform().position().y);
      }
      const float y = block.transform().position().y;
      EXPECT_NEAR(y, c.blockSize * 0.5f, 0.02f) << c.speed << " " << c.blockSize << " " << phase;
      // It may sink into the floor for a step, but its centre never passes the floor's middle,
      // beyond which it would be pushed out below.
      EXPECT_GT(lowest, -0.5f) << c.speed << " " << c.blockSize << " " << phase;
    }
  }
}

TEST(PhysicsWorld, KinematicChildOfTurningRootCarriesTheBlockOnIt) {
  PhysicsScene s;
  Entity& root = s.world.Create("Root");
  Entity& platform =
      s.Block("Platform", glm::vec3(5.0f, 0.0f, 0.0f), true, &root.transform(), glm::vec3(4.0f, 0.2f, 4.0f));
  // The crate has no parent, so only contact with the platform can carry it round. Its rest height
  // is the platform's upper face at 0.1 plus its own half height of 0.5.
  Entity& crate = s.Block("Crate", glm::vec3(5.0f, 0.6f, 0.0f));
  s.Frames(30);
  // A quarter turn about Y in five seconds, easing in and out, swings the platform from +X to -Z.
  // The root turns once per fixed step: the platform's speed is then smooth as physics sees it.
  for (int step = 1; step <= 250; ++step) {
    // Eased progress is 0 at the start, 0.5 at step 125 and 1 at step 250, with no speed at either
    // end. The fastest step turns about 0.57 degrees, which moves the platform, 5 units out, by
    // roughly 0.05, or 2.5 units per second.
    const float eased = 0.5f - 0.5f * std::cos(3.14159265f * step / 250.0f);
    root.transform().SetLocalRotation(Euler(0.0f, 90.0f * eased, 0.0f));
    s.FixedStep();
  }
  // Half a second without turning lets the crate come to rest before its place is compared with
  // the platform's.
  s.FixedSteps(25);
  const glm::vec3 p = platform.transform().position();
  ASSERT_NEAR(p.x, 0.0f, 1e-4f);
  ASSERT_NEAR(p.z, -5.0f, 1e-4f);
  const glm::vec3 c = crate.transform().position();
  EXPECT_NEAR(c.y, 0.6f, 0.02f);
  EXPECT_LT(std::abs(c.x - p.x), 0.15f);
  EXPECT_LT(std::abs(c.z - p.z), 0.15f);
}

TEST(PhysicsWorld, SwayingTowerBlockCollidesWhereItIsNow) {
  // The tower leans a quarter turn about Z: its top block swings from (0, 3) to (-3, 0).
  PhysicsScene s;
  Entity& root = s.world.Create("TowerRoot");
  Entity& top = s.Block("Top", glm::vec3(0.0f, 3.0f, 0.0f), true, &root.transform());
  // Only the root is turned; the block's own local pose is untouched. The physics must therefore
  // follow world poses that change through a parent.
  root.transform().SetLocalRotation(Euler(0.0f, 0.0f, 90.0f));
  s.FixedStep();
  ASSERT_NEAR(top.transform().position().x, -3.0f, 1e-5f);
  const std::optional<RaycastHit> down =
      s.physics.Raycast(Ray(glm::vec3(-3.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0)));
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->object, &top);
  EXPECT_NEAR(down->point.y, 0.5f, 1e-4f);
  // The ray through the block's former place finds nothing, so no collider was left behind at (0,
  // 3).
  EXPECT_FALSE(s.physics.Raycast(Ray(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0))).has_value());

  // The lower face starts at 1.5 and has 1 unit to fall, about 23 of the 60 steps. Resting height
  // is the turned block's upper face at 0.5 plus a half height of 0.5.
  Entity& block = s.Block("Falling", glm::vec3(-3.0f, 2.0f, 0.0f));
  ContactProbe& probe = s.Probe(block);
  s.FixedSteps(60);
  ASSERT_GE(probe.record->Count('B'), 1);
  EXPECT_EQ(probe.record->events.front().other, "Top");
  EXPECT_NEAR(block.transform().position().y, 1.0f, 0.02f);
}

TEST(PhysicsWorld, GravityChangeReachesBodiesAlreadyInTheWorld) {
  PhysicsScene s;
  Entity& block = s.Block("Block", glm::vec3(0.0f));
  // The block joined the world under the default gravity, so a value copied into its body at
  // creation would make it fall here. With the second gravity, 50 steps of 0.02 s at 2 units per
  // second squared give a speed of 2.
  s.physics.SetGravity(glm::vec3(0.0f, 0.0f, 0.0f));
  s.FixedSteps(10);
  EXPECT_EQ(block.transform().position(), glm::vec3(0.0f));
  s.physics.SetGravity(glm::vec3(2.0f, 0.0f, 0.0f));
  s.FixedSteps(50);
  EXPECT_NEAR(block.Get<RigidBody>()->velocity().x, 2.0f, 1e-4f);
}

// ---------------------------------------------------------------- ray casts

struct RayScene : PhysicsScene {
  // Four unit boxes stand in line along +Z, so a ray from the origin meets their front faces at
  // 4.5, 9.5, 14.5 and 19.5. Water sits between two boxes of the default layer, which lets a mask
  // skip a nearer box.
  RayScene() {
    Layered("Near", 5.0f, kDefaultLayer);
    Layered("Water", 10.0f, kWaterLayer);
    Layered("Far", 15.0f, kDefaultLayer);
    Layered("Ui", 20.0f, kUILayer);
  }
  void Layered(const std::string& name, float z, int layer) {
    Box(name, glm::vec3(0.0f, 0.0f, z)).SetLayer(layer);
  }
};

TEST(PhysicsWorld, RaycastHitsTheNearestColliderOnTheMaskedLayers) {
  struct Case {
    uint32_t mask;
    const char* expected;  // null: no hit
    float distance;
  };
  const Case cases[] = {
      {kAllLayers, "Near", 4.5f},          {LayerMask("Default"), "Near", 4.5f},
      {LayerMask("Water"), "Water", 9.5f}, {LayerMask("UI", "Water"), "Water", 9.5f},
      {LayerMask("UI"), "Ui", 19.5f},      {LayerBit(7), nullptr, 0.0f},
      {kNoLayers, nullptr, 0.0f},
  };
  RayScene s;
  for (const Case& c : cases) {
    const std::optional<RaycastHit> hit = s.physics.Raycast(Ray(glm::vec3(0.0f), glm::vec3(0, 0, 1)), c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value()) << c.mask;
      continue;
    }
    ASSERT_TRUE(hit.has_value()) << c.mask;
    EXPECT_EQ(hit->object->name(), c.expected) << c.mask;
    EXPECT_EQ(hit->collider, hit->object->Get<BoxCollider>());
    EXPECT_NEAR(hit->distance, c.distance, 1e-5f) << c.mask;
    // The ray starts at the origin and runs along +Z, so the hit's z equals its distance.
    EXPECT_NEAR(hit->point.z, c.distance, 1e-5f) << c.mask;
    EXPECT_EQ(hit->normal, glm::vec3(0.0f, 0.0f, -1.0f)) << c.mask;
  }
}

TEST(PhysicsWorld, RaycastFollowsLayerChangesAndSkipsWhatCannotBeHit) {
  RayScene s;
  const Ray ray(glm::vec3(0.0f), glm::vec3(0, 0, 1));
  s.world.FindByName("Near")->SetLayer(kWaterLayer);
  EXPECT_EQ(s.physics.Raycast(ray)->object->name(), "Near");
  // Near now shares the layer of Water, so the default mask passes over both and reaches Far.
  EXPECT_EQ(s.physics.Raycast(ray, LayerMask("Default"))->object->name(), "Far");
  s.world.FindByName("Near")->Get<BoxCollider>()->SetEnabled(false);
  s.world.FindByName("Water")->SetActive(false);
  // The switched-off collider and the inactive object must both be skipped at once, as no step
  // runs between the changes and the ray.
  EXPECT_EQ(s.physics.Raycast(ray)->object->name(), "Far");
  // A body without a collider is not hit.
  Entity& ghost = s.world.Create("Ghost");
  // At z = 3 this body stands in front of everything else, so it would be the nearest hit if
  // bodies without colliders counted.
  ghost.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 3.0f));
  ghost.Add<RigidBody>(true);
  EXPECT_EQ(s.physics.Raycast(ray)->object->name(), "Far");
  // A ray going the other way, or with no direction, hits nothing.
  EXPECT_FALSE(s.physics.Raycast(Ray(glm::vec3(0.0f), glm::vec3(0, 0, -1))).has_value());
  EXPECT_FALSE(s.physics.Raycast(Ray(glm::vec3(0.0f), glm::vec3(0.0f))).has_value());
}

TEST(PhysicsWorld, RayStartingInsideAColliderHitsTheNextOne) {
  RayScene s;
  // Near spans 4.5 to 5.5, so the ray begins inside it and must ignore it. The next front face is
  // at 9.5, and 9.5 - 5.2 = 4.3.
  const std::optional<RaycastHit> hit =
      s.physics.Raycast(Ray(glm::vec3(0.0f, 0.0f, 5.2f), glm::vec3(0, 0, 1)));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object->name(), "Water");
  EXPECT_NEAR(hit->distance, 4.3f, 1e-5f);
}

TEST(PhysicsWorld, RaycastMeasuresTurnedScaledAndOffsetBoxesExactlyFarAway) {
  PhysicsScene s;
  Entity& parent = s.world.Create("Parent");
  parent.transform().SetLocalScale(glm::vec3(2.0f));
  parent.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 1000.0f));
  Entity& box = s.world.Create("Box", &parent.transform());
  box.transform().SetLocalRotation(Euler(0.0f, 90.0f, 0.0f));  // local +X now points along world -Z
  box.transform().SetLocalScale(glm::vec3(1.5f, 1.0f, 1.0f));
  box.Add<BoxCollider>(glm::vec3(1.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  // Centre: 1000 - 2 * 1.5 * 1 = 997 along Z; half depth along Z: 2 * 1.5 * 0.5 = 1.5.
  const std::optional<RaycastHit> hit =
      s.physics.Raycast(Ray(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0, 0, 2)));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object, &box);
  // The ray's direction has length 2, yet the distance is in world units: 997 - 1.5 = 995.5, not
  // half of that. The tolerance allows for float precision, which is about 0.00006 at this range.
  EXPECT_NEAR(hit->distance, 995.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 995.5f, 1e-3f);
  // The face that is hit is the box's local +X face, which the turn has pointed along world -Z.
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-6f);
  // Half height 2 * 0.5 = 1: a ray at y = 1.1 passes over it.
  EXPECT_FALSE(s.physics.Raycast(Ray(glm::vec3(0.0f, 1.1f, 0.0f), glm::vec3(0, 0, 1))).has_value());
}

TEST(PhysicsWorld, RaycastSeesCollidersPlacedThisFrameAndMovedLater) {
  PhysicsScene s;
  // Built like a grid cell: made, then moved into place, then picked before any step ran.
  Entity& cell = s.Box("Cell", glm::vec3(0.0f));
  cell.transform().SetLocalPosition(glm::vec3(4.0f, 0.0f, 0.0f));
  const Ray down(glm::vec3(4.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0));
  // No step has run since the cell was moved, so the query itself has to notice the new place. The
  // ray over the origin checks that the place of creation is empty.
  ASSERT_TRUE(s.physics.Raycast(down).has_value());
  EXPECT_EQ(s.physics.Raycast(down)->object, &cell);
  EXPECT_FALSE(s.physics.Raycast(Ray(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0))).has_value());
  // Moved after it settled: seen at its new place from the next step on.
  cell.transform().SetLocalPosition(glm::vec3(-4.0f, 0.0f, 0.0f));
  s.FixedStep();
  EXPECT_FALSE(s.physics.Raycast(down).has_value());
  EXPECT_TRUE(s.physics.Raycast(Ray(glm::vec3(-4.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0))).has_value());
  // Or at once after SyncTransforms.
  cell.transform().SetLocalPosition(glm::vec3(4.0f, 0.0f, 0.0f));
  s.physics.SyncTransforms();
  EXPECT_TRUE(s.physics.Raycast(down).has_value());
}

TEST(PhysicsWorld, RaycastPicksTheNearestCellOfAGrid) {
  PhysicsScene s;
  for (int x = 0; x < 11; ++x)
    for (int z = 0; z < 11; ++z)
      s.Box("Cell_" + std::to_string(x) + "_" + std::to_string(z), glm::vec3(x, 0.0f, z),
            glm::vec3(0.9f, 0.1f, 0.9f));
  // The water slab lies under the whole grid and reaches beyond it, so a ray that misses the cells
  // or masks them out can still hit it.
  Entity& water = s.Box("Water", glm::vec3(5.0f, -1.0f, 5.0f), glm::vec3(30.0f, 0.1f, 30.0f));
  water.SetLayer(kWaterLayer);
  s.FixedStep();
  // A slanted ray, as from the planning camera, through the middle of cell (3, 7).
  const glm::vec3 target(3.0f, 0.05f, 7.0f);
  // The eye is at (1.52, 8.24, 1.46) and the direction is not normalised. The target is the centre
  // of the cell's upper face, at half its 0.1 thickness.
  const glm::vec3 eye = target + glm::vec3(-1.48f, 8.19f, -5.54f);
  const std::optional<RaycastHit> hit = s.physics.Raycast(Ray(eye, target - eye));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object->name(), "Cell_3_7");
  EXPECT_NEAR(glm::distance(hit->point, target), 0.0f, 1e-4f);
  // With the cells masked out the same ray carries on through cell (3, 7) to the water below.
  EXPECT_EQ(s.physics.Raycast(Ray(eye, target - eye), LayerMask("Water"))->object, &water);
}

}  // namespace
}  // namespace sky
