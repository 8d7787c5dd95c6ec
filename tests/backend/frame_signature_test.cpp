/*
 * Checks that the signature of a frame stays equal while the picture does and differs once
 * something visible changes. Signature() gathers the scene and UI draw lists from the world and
 * hands them to FrameSignature::Of with the camera. Each test takes a signature, alters or steps
 * the world and compares it with a new one.
 */
#include "backend/frame_signature.h"

#include <gtest/gtest.h>

#include <memory>

#include "backend/scene_draw_list.h"
#include "backend/ui_draw_list.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

// A camera looking down +Z at a box, and a canvas with one panel: what a frame of the window shows,
// gathered the way the renderer gathers it.
class FrameSignatureWorld : public ::testing::Test {
 protected:
  FrameSignatureWorld() {
    Entity& eye = world.Create("Camera");
    camera = &eye.Add<Camera>();
    box = &world.Create("Box");
    box->transform().SetPosition({0.0f, 0.0f, 5.0f});
    box->Add<MeshHolder>(std::make_shared<const Mesh>(Mesh::Box(glm::vec3(1.0f))));
    drawer = &box->Add<MeshDrawer>();
    Entity& canvas = world.Create("Canvas");
    canvas.Add<Canvas>();
    panel = &world.Create("Panel", &canvas.transform());
    panel->Add<UIRect>().sizeBeyondAnchors = {200.0f, 100.0f};
    panel->Add<UIImage>();
  }

  // Both lists are gathered anew on each call, since Of gets them and not the world: without this,
  // a moved box would go unnoticed. The lists are members used again and again, so a second
  // gathering of a still world must give the same contents as the first.
  uint64_t Signature() {
    scene.Collect(world, *camera);
    ui.Build(world, nullptr, 0.0);
    return FrameSignature::Of(camera, &scene, ui, nullptr);
  }

  // Declared first because the pointers below refer to entities and components that live in this
  // world.
  World world;
  Camera* camera = nullptr;
  Entity* box = nullptr;
  MeshDrawer* drawer = nullptr;
  Entity* panel = nullptr;
  SceneDrawList scene;
  UiDrawList ui;
};

TEST_F(FrameSignatureWorld, AStillWorldKeepsItsSignature) {
  const uint64_t first = Signature();
  // Time and frame count move on here, but nothing visible does, so neither may enter the
  // signature.
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(Signature(), first);
}

// Each signature is compared with the one just before it, so every change has to show by itself:
// position, shading, panel colour and camera.
TEST_F(FrameSignatureWorld, WhatTheFrameShowsChangesIt) {
  const uint64_t still = Signature();
  box->transform().SetPosition({0.1f, 0.0f, 5.0f});
  const uint64_t moved = Signature();
  EXPECT_NE(moved, still);
  drawer->shading = MeshShading::Unlit;
  const uint64_t shaded = Signature();
  EXPECT_NE(shaded, moved);
  panel->Get<UIImage>()->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
  const uint64_t recoloured = Signature();
  EXPECT_NE(recoloured, shaded);
  camera->transform().SetPosition({0.0f, 1.0f, 0.0f});
  EXPECT_NE(Signature(), recoloured);
}

TEST_F(FrameSignatureWorld, ThingsOutOfViewDoNotChangeIt) {
  Entity& behind = world.Create("Behind");
  behind.transform().SetPosition({0.0f, 0.0f, -20.0f});
  behind.Add<MeshHolder>(std::make_shared<const Mesh>(Mesh::Box(glm::vec3(1.0f))));
  behind.Add<MeshDrawer>();
  // Taken with the extra box already present, so the comparison covers only its move. At z = -20
  // it lies behind a camera that looks down +Z from the origin.
  const uint64_t first = Signature();
  behind.transform().SetPosition({1.0f, 0.0f, -20.0f});
  EXPECT_EQ(Signature(), first);
}

}  // namespace
}  // namespace sky
