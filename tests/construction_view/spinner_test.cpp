#include "construction_view/spinner.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/world.h"

namespace sky {
namespace {

TEST(Spinner, TurnsAboutItsOwnUpAxisByGameTime) {
  World world;
  Entity& object = world.Create("Rotor");
  object.transform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
  object.Add<Spinner>().degreesPerSecond = 90.0f;
  world.Step(1.0f / 60.0f);  // set-up frame: the first turn happens here too
  for (int i = 1; i < 60; ++i) world.Step(1.0f / 60.0f);

  // A quarter turn about the object's own (tilted) up axis: its forward now points along its old right.
  const glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
  const glm::vec3 forward = object.transform().localRotation() * glm::vec3(0, 0, 1);
  const glm::vec3 expected = tilt * glm::vec3(1, 0, 0);
  EXPECT_NEAR(forward.x, expected.x, 1e-3f);
  EXPECT_NEAR(forward.y, expected.y, 1e-3f);
  EXPECT_NEAR(forward.z, expected.z, 1e-3f);
}

}  // namespace
}  // namespace sky
