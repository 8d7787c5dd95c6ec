/*
 * Checks that a shake moves only the camera's view, ends when its time is up and is not cut short
 * by a weaker one. Each test builds a ShakeScene, calls Shake, steps the world in frames of 1/60 s
 * and then reads viewOffset, viewMatrix and shaking().
 */
#include "construction_view/camera_shake.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace sky {
namespace {

struct ShakeScene {
  ShakeScene() {
    Entity& object = world.Create("SceneCamera");
    object.transform().SetPosition({1.0f, 2.0f, 3.0f});
    camera = &object.Add<Camera>();
    shake = &object.Add<CameraShake>();
    shake->camera = Ref<Camera>(camera);
    world.Step(1.0f / 60.0f);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  }
  World world;
  Camera* camera = nullptr;
  CameraShake* shake = nullptr;
};

TEST(CameraShake, MovesTheViewAndNotTheCameraAndDiesAwayInItsTime) {
  ShakeScene s;
  const glm::mat4 still = s.camera->viewMatrix();
  ShakeScene reference;

  s.shake->Shake(0.4f, 0.5f);
  s.Step(3);
  EXPECT_TRUE(s.shake->shaking());
  const float early = glm::length(s.camera->viewOffset);
  EXPECT_GT(early, 0.0f);
  EXPECT_LE(early, 0.4f * 1.01f);
  EXPECT_NE(s.camera->viewMatrix(), still);
  EXPECT_EQ(s.camera->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));

  // With the 3 frames above this makes 33, or 0.55 s, just past the 0.5 s asked for; the reference
  // world below runs the same 33.
  s.Step(30);
  EXPECT_FALSE(s.shake->shaking());
  EXPECT_EQ(s.camera->viewOffset, glm::vec3(0.0f));
  EXPECT_EQ(s.camera->viewMatrix(), still);
  // No chance drawn: the game's random sequence goes on as if there had been no shake.
  reference.Step(33);
  EXPECT_EQ(s.world.random().Range(0, 1 << 30), reference.world.random().Range(0, 1 << 30));
}

TEST(CameraShake, AWeakerKnockDoesNotCutAStrongerOneShort) {
  ShakeScene s;
  s.shake->Shake(0.5f, 1.0f);
  s.Step(6);
  s.shake->Shake(0.05f, 0.1f);
  // Now 18 frames, 0.3 s, into the first shake and 0.2 s after the second, which lasted only 0.1
  // s.
  s.Step(12);
  EXPECT_TRUE(s.shake->shaking()) << "the first shake still runs after the second one's time";
  s.shake->Shake(0.0f, 1.0f);
  s.shake->Shake(0.3f, -1.0f);
  s.Step(60);
  EXPECT_FALSE(s.shake->shaking());
}

TEST(CameraShake, ADisabledShakeLeavesTheViewStill) {
  ShakeScene s;
  s.shake->Shake(0.5f, 1.0f);
  s.Step(5);
  s.shake->SetEnabled(false);
  // Read with no frame in between, so disabling itself has to clear the offset.
  EXPECT_EQ(s.camera->viewOffset, glm::vec3(0.0f));
  EXPECT_FALSE(s.shake->shaking());
}

}  // namespace
}  // namespace sky
