/*
 * Drives the mover that lifts the drone and the camera as the tower grows, and that backs the
 * camera away to show the whole tower. The first step records the starting places; after it MoveUp
 * and ShowFullTower only set targets, and the following steps glide towards them. shouldMove tells
 * whether a glide is under way. The tests compare positions with targets after a known number of
 * fixed frames, so the expected distances follow from speed and frame time.
 */
#include "construction_view/camera_and_drone_mover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr glm::vec3 kDroneStart{0.0f, 10.0f, 0.0f};
constexpr glm::vec3 kCameraStart{0.0f, 5.0f, -20.0f};

std::shared_ptr<const Mesh> BoxMesh(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
  return std::make_shared<const Mesh>(Mesh::Box(size, center));
}

// A rig with its links filled in but not yet stepped, so a test can still remove a link before
// set-up. The world must stay the first member: the references after it are initialised from it in
// order of declaration.
struct RigWorld {
  World world;
  Entity& drone = world.Create(SceneNames::kDrone);
  Entity& cameraObject = world.Create("Camera");
  Entity& root = world.Create("TowerRoot");
  CameraAndDroneMover& mover = world.Create("CameraRig").Add<CameraAndDroneMover>();

  explicit RigWorld(bool withCamera = true) {
    drone.transform().SetPosition(kDroneStart);
    cameraObject.transform().SetPosition(kCameraStart);
    if (withCamera) cameraObject.Add<Camera>();
    mover.droneTransform = Ref<Transform>(&drone.transform());
    mover.cameraTransform = Ref<Transform>(&cameraObject.transform());
    mover.towerRoot = Ref<Transform>(&root.transform());
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }
  glm::vec3 DronePos() const { return drone.transform().position(); }
  glm::vec3 CameraPos() const { return cameraObject.transform().position(); }
};

std::vector<std::string> Errors(const LogCapture& log) {
  std::vector<std::string> out;
  for (const LogLine& line : log.lines())
    if (line.level == LogLevel::Error) out.push_back(line.text);
  return out;
}

TEST(CameraAndDroneMover, SetUpReportsEveryMissingLinkBeforeUsingAny) {
  const std::string drone = "Drone Transform is not assigned.";
  const std::string camera = "Camera Transform is not assigned.";
  const std::string root = "Tower Root is not assigned.";
  const std::string component = "No Camera component found on cameraTransform.";
  struct Case {
    bool hasDrone, hasCamera, hasRoot, hasComponent;
    std::vector<std::string> errors;
  };
  // The camera component is looked up through the camera's transform, so a missing transform
  // reports both errors even when the component exists. The errors come in a fixed order: drone,
  // camera, root, component.
  const Case cases[] = {
      {true, true, true, true, {}},
      {false, true, true, true, {drone}},
      {true, false, true, true, {camera, component}},
      {true, true, false, true, {root}},
      {true, true, true, false, {component}},
      {false, false, false, true, {drone, camera, root, component}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors.size());
    RigWorld rig(c.hasComponent);
    if (!c.hasDrone) rig.mover.droneTransform.reset();
    if (!c.hasCamera) rig.mover.cameraTransform.reset();
    if (!c.hasRoot) rig.mover.towerRoot.reset();
    LogCapture log;
    // Three frames, yet each error is expected once: the links are checked at set-up, not on every
    // step.
    rig.Step(3);
    EXPECT_EQ(Errors(log), c.errors);
  }
}

TEST(CameraAndDroneMover, SetUpRecordsTheStartingPlacesAndStaysIdle) {
  RigWorld rig;
  rig.Step(10);
  EXPECT_EQ(rig.mover.initialDronePos, kDroneStart);
  EXPECT_EQ(rig.mover.initialCameraPos, kCameraStart);
  EXPECT_EQ(rig.mover.targetDronePosition, kDroneStart);
  EXPECT_EQ(rig.mover.targetCameraPosition, kCameraStart);
  EXPECT_FALSE(rig.mover.shouldMove);
  EXPECT_EQ(rig.DronePos(), kDroneStart);
}

TEST(CameraAndDroneMover, ClimbsAddUpAndGlideAtConstantSpeedOntoTheTargets) {
  RigWorld rig;
  // The step comes before the climbs because set-up fills the targets with the starting places.
  rig.Step();
  rig.mover.MoveUp();
  rig.mover.MoveUp();
  // Each climb adds one block height, 1 by default, to the target and not to the present position,
  // so two calls in a row make 2 units.
  EXPECT_EQ(rig.mover.targetDronePosition, kDroneStart + glm::vec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(rig.mover.targetCameraPosition, kCameraStart + glm::vec3(0.0f, 2.0f, 0.0f));
  rig.Step();
  EXPECT_NEAR(rig.DronePos().y - kDroneStart.y, 2.0f / 60.0f, 1e-5f);
  EXPECT_NEAR(rig.CameraPos().y - kCameraStart.y, 2.0f / 60.0f, 1e-5f);
  // 2 units at 2 units per second: about 60 frames, never past the targets.
  for (int frame = 2; frame <= 58; ++frame) {
    rig.Step();
    ASSERT_TRUE(rig.mover.shouldMove) << frame;
    ASSERT_LT(rig.DronePos().y, kDroneStart.y + 2.0f) << frame;
  }
  rig.Step(3);
  // Both within 0.01 of their targets ends the glide.
  EXPECT_FALSE(rig.mover.shouldMove);
  EXPECT_LT(glm::distance(rig.DronePos(), rig.mover.targetDronePosition), 0.01f);
  EXPECT_LT(glm::distance(rig.CameraPos(), rig.mover.targetCameraPosition), 0.01f);
  EXPECT_EQ(rig.DronePos().x, kDroneStart.x);
}

TEST(CameraAndDroneMover, StepReachingPastTheTargetLandsOnItAndEndsTheGlide) {
  RigWorld rig;
  rig.Step();
  rig.mover.blockHeight = 0.05f;
  rig.mover.moveSpeed = 6.0f;  // 0.1 a frame
  // The climb is 0.05 and one frame covers 0.1, so a step that was not held at the target would
  // overshoot by 0.05.
  rig.mover.MoveUp();
  rig.Step();
  EXPECT_EQ(rig.DronePos(), rig.mover.targetDronePosition);
  EXPECT_EQ(rig.CameraPos(), rig.mover.targetCameraPosition);
  EXPECT_FALSE(rig.mover.shouldMove);
}

TEST(CameraAndDroneMover, ClimbStepIsTheMeshHeightTimesTheBlocksOwnScale) {
  RigWorld rig;
  rig.Step();
  auto block = [&](const std::string& name) -> Entity& { return rig.world.Create(name); };

  Entity& half = block("Half");
  half.Add<MeshHolder>(BoxMesh(glm::vec3(1.0f, 2.0f, 1.0f)));
  // A mesh 2 high at a y scale of 0.5 gives a height of 1.
  half.transform().SetLocalScale(glm::vec3(3.0f, 0.5f, 3.0f));
  rig.mover.SetBlockHeight(&half);
  EXPECT_FLOAT_EQ(rig.mover.blockHeight, 1.0f);

  // The scales of the mesh's holder and of the block's parents do not count.
  Entity& parent = block("ScaledParent");
  parent.transform().SetLocalScale(glm::vec3(4.0f));
  Entity& outer = rig.world.Create("Outer", &parent.transform());
  Entity& inner = rig.world.Create("Inner", &outer.transform());
  inner.transform().SetLocalScale(glm::vec3(3.0f));
  inner.Add<MeshHolder>(BoxMesh(glm::vec3(1.0f, 1.5f, 1.0f), glm::vec3(0.0f, 7.0f, 0.0f)));
  // The mesh is found on the child, but only the scale of the block passed in counts, and that is
  // 1. So the height is 1.5, not 1.5 times 3 or 4, and the mesh's centre at 7 adds nothing.
  rig.mover.SetBlockHeight(&outer);
  EXPECT_FLOAT_EQ(rig.mover.blockHeight, 1.5f);

  LogCapture log;
  // Both calls fail with an error and leave the height at 1.5, which the climb below then uses.
  rig.mover.SetBlockHeight(nullptr);
  rig.mover.SetBlockHeight(&block("Bare"));
  EXPECT_EQ(Errors(log), (std::vector<std::string>{"Block is null.", "No MeshHolder found on block."}));
  EXPECT_FLOAT_EQ(rig.mover.blockHeight, 1.5f);
  rig.mover.MoveUp();
  EXPECT_FLOAT_EQ(rig.mover.targetDronePosition.y, kDroneStart.y + 1.5f);
}

TEST(CameraAndDroneMover, ShowFullTowerBacksTheCameraAwayUntilTheTowerFits) {
  struct Case {
    const char* name;
    bool withBox;
    float yaw;
    glm::vec3 centre;
    float distance;
  };
  // Vertical field of view 60, aspect 1080 / 1920, margin 1.
  const Case cases[] = {
      {"no renderers: a box of size zero at the root", false, 0.0f, {0.0f, 0.0f, 0.0f}, 3.69504f},
      {"a 2 x 10 tower", true, 0.0f, {0.0f, 5.0f, 0.0f}, 12.47077f},
      {"a camera looking along -Z", true, 180.0f, {0.0f, 5.0f, 0.0f}, 12.47077f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigWorld rig;
    rig.cameraObject.transform().SetRotation(Euler(0.0f, c.yaw, 0.0f));
    if (c.withBox) {
      Entity& block = rig.world.Create("Block", &rig.root.transform());
      block.Add<MeshHolder>(BoxMesh(glm::vec3(2.0f, 10.0f, 2.0f), glm::vec3(0.0f, 5.0f, 0.0f)));
      block.Add<MeshDrawer>();
    }
    // A drawer under an inactive child is not part of the tower.
    Entity& hidden = rig.world.Create("Hidden", &rig.root.transform());
    hidden.transform().SetPosition(glm::vec3(50.0f, 50.0f, 0.0f));
    hidden.Add<MeshHolder>(BoxMesh(glm::vec3(1.0f)));
    hidden.Add<MeshDrawer>();
    hidden.SetActive(false);
    rig.Step();
    // Moved after set-up, so that the check below can tell the drone's present place from its
    // starting one: framing must leave the drone where it is.
    rig.drone.transform().SetPosition(glm::vec3(1.0f, 12.0f, 0.0f));

    rig.mover.ShowFullTower();
    const glm::vec3 forward = rig.cameraObject.transform().forward();
    // The camera backs off along its own view direction, so turning it by 180 degrees puts it on
    // the other side of the tower at the same distance.
    const glm::vec3 expected = c.centre - c.distance * forward;
    EXPECT_NEAR(glm::distance(rig.mover.targetCameraPosition, expected), 0.0f, 1e-3f);
    EXPECT_EQ(rig.mover.targetDronePosition, glm::vec3(1.0f, 12.0f, 0.0f));
    EXPECT_EQ(rig.mover.moveSpeed, 24.0f);
    EXPECT_TRUE(rig.mover.shouldMove);
    // At 24 units per second two seconds cover 48 units. The longest way, from z = -20 to 12.47 in
    // the turned case, is about 32.5.
    rig.Step(120);
    EXPECT_FALSE(rig.mover.shouldMove);
    EXPECT_EQ(rig.CameraPos(), rig.mover.targetCameraPosition);
  }
}

TEST(CameraAndDroneMover, ShowFullTowerWithoutCameraOrRootChangesNothing) {
  for (bool withCamera : {false, true}) {
    RigWorld rig(withCamera);
    if (withCamera) rig.mover.towerRoot.reset();
    rig.Step();
    // Capture starts after set-up, which logs the missing link itself; ShowFullTower must then add
    // nothing to the log.
    LogCapture log;
    rig.mover.ShowFullTower();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(rig.mover.shouldMove);
    EXPECT_EQ(rig.mover.targetCameraPosition, kCameraStart);
    // The default speed of 2 shows that the call gave up before switching to the faster framing
    // speed.
    EXPECT_EQ(rig.mover.moveSpeed, 2.0f);
  }
}

TEST(CameraAndDroneMover, ResetPutsBothBackAtOnceButKeepsTheFramingSpeed) {
  RigWorld rig;
  rig.Step();
  // A height other than the default, so that the reset to 1 can be seen.
  rig.mover.blockHeight = 3.0f;
  rig.mover.MoveUp();
  rig.mover.ShowFullTower();
  rig.Step(10);
  ASSERT_NE(rig.CameraPos(), kCameraStart);

  rig.mover.ResetToInitialPosition();
  // Read with no step after the reset: both objects are put back at once and do not glide there.
  EXPECT_EQ(rig.DronePos(), kDroneStart);
  EXPECT_EQ(rig.CameraPos(), kCameraStart);
  EXPECT_FALSE(rig.mover.shouldMove);
  EXPECT_EQ(rig.mover.targetDronePosition, kDroneStart);
  EXPECT_EQ(rig.mover.targetCameraPosition, kCameraStart);
  EXPECT_EQ(rig.mover.blockHeight, 1.0f);

  rig.mover.MoveUp();
  rig.Step();
  // One frame at the framing speed covers 24 / 60 = 0.4 of the 1-unit climb, so the drone is still
  // on its way and the speed can be measured. At the default speed it would be 0.033.
  EXPECT_NEAR(rig.DronePos().y - kDroneStart.y, 24.0f / 60.0f, 1e-5f);
}

}  // namespace
}  // namespace sky
