#include "backend/renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/app_test_support.h"
#include "app/game_app.h"
#include "backend/still_batches.h"
#include "backend/windowed_host.h"
#include "planning/building_clickable.h"
#include "platform/core/ambient_motion.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "support/driver_allocations.h"

namespace sky {
namespace {

using testing::DriverAllocations;

float Luminance(glm::u8vec4 c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Equal but for the rounding of a colour channel to 8 bits.
bool Near(glm::u8vec4 a, glm::u8vec4 b) {
  const glm::ivec4 d = glm::abs(glm::ivec4(a) - glm::ivec4(b));
  return d.r <= 1 && d.g <= 1 && d.b <= 1;
}

std::string Str(glm::u8vec4 c) {
  std::string text = "(";
  text += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
  return text;
}

// Two pictures of the same scene drawn two ways: no pixel more than a level apart in any channel,
// and fewer than `most` pixels apart at all.
void ExpectRoundingApart(const Image& a, const Image& b, int most) {
  int differing = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      ASSERT_TRUE(Near(a.At(x, y), b.At(x, y)))
          << "at " << x << "," << y << ": " << Str(a.At(x, y)) << " against " << Str(b.At(x, y));
      differing += a.At(x, y) != b.At(x, y);
    }
  EXPECT_LT(differing, most) << "only a channel's rounding here and there";
}

// The real renderer on SDL's offscreen driver (Mesa's software GL, no display needed): a lit red
// cube on a grey ground under a low sun from behind it, so its shadow falls toward the camera, and
// UI over it. Pixels are checked where
// the camera projects known points.
class RendererScene : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowedHostConfig config;
    config.windowSize = {360, 640};
    std::string error;
    {
      DriverAllocations driver;
      host = WindowedHost::Open(config, &error);
    }
    if (!host) GTEST_SKIP() << "no GL context on the offscreen driver: " << error;
    world.SetScreenSize(glm::vec2(host->drawableSize()));
    world.System<EventSystem>();

    Entity& eye = world.Create("Main Camera");
    eye.SetTag("SceneCamera");
    eye.transform().SetPositionAndRotation({0, 4, -9}, LookRotation(glm::vec3(0, -4, 9)));
    camera = &eye.Add<Camera>();
    Entity& sunObject = world.Create("Sun");
    sunObject.transform().SetRotation(LookRotation(sunDirection));
    sunObject.Add<DirectionalLight>();
    world.System<RenderSettings>();

    Add("Ground", Mesh::Box({30, 0.2f, 30}), {0, -0.1f, 0}, Color(0.6f, 0.6f, 0.6f, 1));
    cube = &Add("Cube", Mesh::Box({1.5f, 1.5f, 1.5f}), {0, 0.75f, 0}, Color(0.9f, 0.15f, 0.1f, 1));
    ui = &world.Create("Canvas").Add<Canvas>().transform();
    world.Step(1.0f / 60.0f);
  }

  void TearDown() override {
    DriverAllocations driver;
    host.reset();
  }

  Image Draw() {
    DriverAllocations driver;
    return host->Render(world);
  }

  Entity& Add(const std::string& name, Mesh mesh, glm::vec3 position, Color color) {
    Entity& o = world.Create(name);
    o.transform().SetPosition(position);
    o.Add<MeshHolder>(std::make_shared<const Mesh>(std::move(mesh)));
    o.Add<MeshDrawer>(color);
    return o;
  }
  // Rows of boxes, each row taller and redder than the one before it and each box bluer than the one
  // before it in its row; every other box is mirrored (its winding turned).
  struct Boxes {
    int rows = 0;
    glm::vec3 first{0.0f};  // the centre of the first box
    glm::vec2 step{0.0f};   // from one row to the next (x), and along a row (z)
    float side = 0.0f;      // the boxes' width and depth
    float height = 0.0f;    // of the first row
    float rise = 0.0f;      // of the height, from one row to the next
    float shade = 0.0f;     // of the red and the blue, from one box to the next
  };
  void AddBoxes(const Boxes& b) {
    for (int x = 0; x < b.rows; ++x)
      for (int z = 0; z < b.rows; ++z) {
        Entity& box = Add("Box", Mesh::Box({b.side, b.height + b.rise * x, b.side}),
                          {b.first.x + b.step.x * x, b.first.y, b.first.z + b.step.y * z},
                          Color(0.2f + b.shade * x, 0.5f, 0.2f + b.shade * z, 1));
        if ((x + z) % 2) box.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
      }
  }
  Entity& Panel(Transform* parent, glm::vec2 centre, glm::vec2 size, Color color) {
    Entity& o = world.Create("Panel", parent);
    UIRect& r = o.Add<UIRect>();
    r.offsetFromAnchors = centre;
    r.sizeBeyondAnchors = size;
    o.Add<UIImage>(color);
    return o;
  }
  // The pixel where a world point is seen (image rows run from the top).
  glm::u8vec4 PixelAt(const Image& image, glm::vec3 world) const {
    const glm::vec3 s = camera->ScreenPointOf(world);
    return image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
  }
  // The pixel at a canvas point (canvas units from the screen centre).
  glm::u8vec4 CanvasPixel(const Image& image, glm::vec2 canvasPoint) const {
    const glm::vec2 screen = world.screenSize();
    const float scale = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
    const glm::vec2 p = screen * 0.5f + canvasPoint * scale;
    return image.At(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
  }

  const glm::vec3 sunDirection = glm::normalize(glm::vec3(0.7f, -0.8f, -0.9f));
  std::unique_ptr<WindowedHost> host;
  World world;
  Camera* camera = nullptr;
  Entity* cube = nullptr;
  Transform* ui = nullptr;
};

TEST_F(RendererScene, LitCubeCastsItsShadowOnTheGround) {
  const Image image = Draw();
  ASSERT_EQ(image.width, host->drawableSize().x);
  const glm::u8vec4 cubeFront = PixelAt(image, {0, 0.75f, -0.76f});
  EXPECT_GT(cubeFront.r, 2 * cubeFront.g) << "the cube shows red: " << Str(cubeFront);
  // The shadow falls away from the sun: between where the sun's rays through the cube's middle
  // and through its top meet the ground, against ground as far off on the sunny side.
  const glm::vec3 middle(0, 0.75f, 0), top(0, 1.5f, 0);
  const glm::vec3 shadowed = 0.5f * (middle + sunDirection * (middle.y / -sunDirection.y) + top +
                                     sunDirection * (top.y / -sunDirection.y));
  const glm::vec3 open = glm::vec3(-shadowed.x, 0.0f, shadowed.z);
  const glm::u8vec4 inShadow = PixelAt(image, shadowed), inSun = PixelAt(image, open);
  EXPECT_LT(Luminance(inShadow), 0.8f * Luminance(inSun)) << Str(inShadow) << " vs " << Str(inSun);
  EXPECT_NEAR(inSun.r, inSun.g, 3) << "open ground is grey: " << Str(inSun);
  // The faces toward the sun are brighter than those away from it.
  const glm::u8vec4 lid = PixelAt(image, {0, 1.5f, 0}), front = PixelAt(image, {0, 0.75f, -0.76f});
  EXPECT_GT(Luminance(lid), Luminance(front)) << Str(lid) << " vs " << Str(front);
}

TEST_F(RendererScene, StillMeshesAreMergedIntoAFewDrawsThatLookTheSame) {
  // Ten rows of ten small boxes in front of the cube.
  AddBoxes({.rows = 10,
            .first = {-2.5f, 0.2f, -4.0f},
            .step = {0.5f, 0.4f},
            .side = 0.3f,
            .height = 0.2f,
            .rise = 0.05f,
            .shade = 0.08f});
  // An opaque HUD panel over part of the scene: the kept layer must not show through it.
  Entity& hud = Panel(ui, {0, 700}, {600, 200}, Color(0, 0.8f, 0, 1));
  hud.Get<UIImage>()->cornerRadius = 60.0f;
  // Every box moves once: each is drawn on its own until it has held still again.
  world.Step(1.0f / 60.0f);
  Draw();
  for (const auto& object : world.objects())
    if (object->name() == "Box")
      object->transform().SetPosition(object->transform().position() + glm::vec3(0, 0.01f, 0));
  world.Step(1.0f / 60.0f);
  const Image alone = Draw();
  EXPECT_GE(host->drawCounts().opaqueDraws, 90) << "meshes that just moved are drawn on their own";
  const int64_t shadowMaps = host->drawCounts().shadowMapsDrawn;
  Image merged = alone;
  for (int i = 0; i <= StillBatches::kSettleFrames; ++i) {
    world.Step(1.0f / 60.0f);
    merged = Draw();
  }
  EXPECT_GT(host->drawCounts().batches, 0);
  EXPECT_LE(host->drawCounts().batches, 10) << "still meshes go in a few batches";
  EXPECT_TRUE(host->drawCounts().stillLayerUsed) << "and, while nothing moves, into the kept layer";
  EXPECT_TRUE(host->drawCounts().stillColorOnly) << "nothing drawn over it: its colour alone is copied";
  EXPECT_EQ(host->drawCounts().shadowMapsDrawn, shadowMaps) << "merged, they cast the same shadows";
  int differing = 0;
  for (int y = 0; y < alone.height; ++y)
    for (int x = 0; x < alone.width; ++x) differing += !Near(alone.At(x, y), merged.At(x, y));
  EXPECT_LT(differing, alone.width * alone.height / 500) << "merged, the scene looks as it did";

  // A box that moves leaves its batch and is drawn where it now stands.
  Entity* moved = world.FindByName("Box");
  ASSERT_NE(moved, nullptr);
  const glm::vec3 to(0.3f, 2.6f, -4.0f);
  moved->transform().SetPosition(to);
  world.Step(1.0f / 60.0f);
  const Image after = Draw();
  const glm::u8vec4 now = PixelAt(after, to);
  EXPECT_TRUE(now.g > now.r + 15 && now.g > now.b + 15) << "the green box where it went: " << Str(now);
  int changed = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) changed += !Near(after.At(x, y), merged.At(x, y));
  EXPECT_GT(changed, 100) << "and not where it was";

  // Once the rest holds still again it is kept in the layer, and the box, not yet settled, is drawn
  // over the layer's colour and depth.
  world.Step(1.0f / 60.0f);
  const Image over = Draw();
  EXPECT_TRUE(host->drawCounts().stillLayerUsed);
  EXPECT_FALSE(host->drawCounts().stillColorOnly) << "the moving box is depth tested against the layer";
  int unlike = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) unlike += !Near(after.At(x, y), over.At(x, y));
  EXPECT_LT(unlike, after.width * after.height / 500) << "drawn over the layer, it looks as drawn whole";
}

TEST_F(RendererScene, OrthographicViewOfMergedMeshesLooksAsEachDrawnOnItsOwn) {
  // Seen from above at a slant, as the island is: merged, only the faces toward the eye are drawn.
  camera->orthographic = true;
  camera->orthographicSize = 4.0f;
  camera->transform().SetPositionAndRotation({6, 12, -6}, LookRotation(glm::vec3(-6, -12, 6)));
  AddBoxes({.rows = 6,
            .first = {-1.5f, 0.3f, -1.5f},
            .step = {0.6f, 0.6f},
            .side = 0.4f,
            .height = 0.3f,
            .rise = 0.1f,
            .shade = 0.1f});
  world.Step(1.0f / 60.0f);
  const Image merged = Draw();
  EXPECT_GT(host->drawCounts().batches, 0);
  const int64_t mergedIndices = host->drawCounts().indicesDrawn;
  for (const auto& object : world.objects())
    if (object->name() == "Box")
      object->transform().SetPosition(object->transform().position() + glm::vec3(0, 1e-4f, 0));
  world.Step(1.0f / 60.0f);
  const Image alone = Draw();
  EXPECT_GE(host->drawCounts().opaqueDraws, 36) << "meshes that just moved are drawn on their own";
  EXPECT_LT(mergedIndices, host->drawCounts().indicesDrawn) << "the faces turned away are not sent";
  int differing = 0;
  for (int y = 0; y < alone.height; ++y)
    for (int x = 0; x < alone.width; ++x) differing += !Near(alone.At(x, y), merged.At(x, y));
  EXPECT_LT(differing, alone.width * alone.height / 1000) << "merged, the boxes look as they did";
}

TEST_F(RendererScene, LargeGroundDrawnInPartsLooksAsDrawnWhole) {
  // Ground to the horizon: the haze begins on it, and the cube and a floating box throw shadows on it.
  world.FindByName("Ground")->SetActive(false);
  Add("Wide ground", Mesh::Box({400, 1, 400}), {0, -0.5f, 0}, Color(0.5f, 0.62f, 0.4f, 1));
  Add("Floating box", Mesh::Box({0.6f, 0.6f, 0.6f}), {-2.0f, 1.6f, -1.0f}, Color(0.2f, 0.3f, 0.8f, 1));
  world.Step(1.0f / 60.0f);
  const Image parts = Draw();
  EXPECT_GE(host->drawCounts().receiverParts, 3) << "shadowed, hazy and plain parts";
  host->SetReceiversInParts(false);
  const Image whole = Draw();
  EXPECT_EQ(host->drawCounts().receiverParts, 0);
  ASSERT_EQ(parts.width, whole.width);
  int differing = 0;
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x) differing += parts.At(x, y) != whole.At(x, y);
  EXPECT_EQ(differing, 0);
  // And the shadows are there in both: under the floating box the ground is darker than beside it.
  const glm::vec3 under = glm::vec3(-2.0f, 1.6f, -1.0f) + sunDirection * (1.6f / -sunDirection.y);
  EXPECT_LT(Luminance(PixelAt(parts, under)),
            0.8f * Luminance(PixelAt(parts, under + glm::vec3(2.0f, 0, 0))));
}

TEST_F(RendererScene, FlatMeshesLitAtTheirCornersLookAsLitAtEachPixel) {
  // The boxes are flat; a mesh with shared corners gets smooth normals and must stay lit per pixel.
  // Ground to the horizon, so the hazy and the shadowed parts are compared too.
  world.FindByName("Ground")->SetActive(false);
  Add("Wide ground", Mesh::Box({400, 1, 400}), {0, -0.5f, 0}, Color(0.5f, 0.62f, 0.4f, 1));
  Mesh roof;
  roof.positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 0.8f, 0}};
  roof.indices = {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0};
  Add("Smooth roof", std::move(roof), {2.0f, 0.0f, -1.0f}, Color(0.8f, 0.7f, 0.3f, 1));
  world.Step(1.0f / 60.0f);
  const Image corners = Draw();
  EXPECT_GE(host->drawCounts().cornerLitDraws, 3) << "the ground's parts and the cube";
  host->SetCornerLighting(false);
  const Image pixels = Draw();
  EXPECT_EQ(host->drawCounts().cornerLitDraws, 0);
  // Lit at its corners, the smooth roof would come out visibly unlike itself lit at each pixel.
  ExpectRoundingApart(corners, pixels, pixels.width * pixels.height / 1000);
}

TEST_F(RendererScene, ShadowMapIsDrawnAgainOnlyWhenACasterOrTheSunMoves) {
  Draw();
  const int64_t first = host->drawCounts().shadowMapsDrawn;
  EXPECT_GT(host->drawCounts().shadowDraws, 0);
  Image still = Draw();
  for (int i = 0; i < StillBatches::kSettleFrames + 2; ++i) {
    world.Step(1.0f / 60.0f);
    still = Draw();
  }
  EXPECT_EQ(host->drawCounts().shadowMapsDrawn, first) << "a still scene keeps its shadow map";
  EXPECT_EQ(host->drawCounts().shadowDraws, 0);
  // The kept map still shades: the ground behind the cube is darker than open ground.
  const glm::vec3 middle(0, 0.75f, 0);
  const glm::vec3 shadowed = middle + sunDirection * (middle.y / -sunDirection.y);
  const glm::vec3 open = glm::vec3(-shadowed.x, 0.0f, shadowed.z);
  EXPECT_LT(Luminance(PixelAt(still, shadowed)), 0.8f * Luminance(PixelAt(still, open)));

  cube->transform().SetPosition({0.5f, 0.75f, 0});
  world.Step(1.0f / 60.0f);
  Draw();
  EXPECT_EQ(host->drawCounts().shadowMapsDrawn, first + 1) << "a caster moved";
  world.FindByName("Sun")->transform().SetRotation(LookRotation(glm::vec3(-0.7f, -0.8f, -0.9f)));
  world.Step(1.0f / 60.0f);
  Draw();
  EXPECT_EQ(host->drawCounts().shadowMapsDrawn, first + 2) << "the sun turned";
}

TEST_F(RendererScene, StillFrameIsKeptAndAnyChangeIsDrawnAgain) {
  DriverAllocations driver;
  host->Present(world);
  const int64_t first = host->framesPresented();
  EXPECT_EQ(first, 1);
  world.Step(1.0f / 60.0f);
  host->Present(world);
  EXPECT_EQ(host->framesPresented(), first) << "nothing moved: the picture on screen is kept";
  EXPECT_FALSE(host->lastFrameChanged());

  cube->transform().SetPosition({0.5f, 0.75f, 0});
  world.Step(1.0f / 60.0f);
  host->Present(world);
  EXPECT_EQ(host->framesPresented(), first + 1);
  EXPECT_TRUE(host->lastFrameChanged());

  // A picture asked for is always drawn, still or not.
  const testing::TempDir dir;
  const std::filesystem::path shot = dir.path() / "still.png";
  EXPECT_TRUE(host->Present(world, &shot));
  EXPECT_EQ(host->framesPresented(), first + 2);
}

// While nobody is at the controls, a frame whose UI changed in a small part, or whose unlit marker
// moved, is drawn only there over the copy of the frame before: each picture is the one drawn whole.
TEST_F(RendererScene, FramesDrawnInPartLookAsDrawnWhole) {
  DriverAllocations driver;
  // Without the cube's shadow: its filtered edge comes out a little otherwise through the still
  // layer than drawn straight, and a frame in which the still meshes change is drawn straight.
  cube->SetActive(false);
  Entity& hand = Panel(ui, {0, -300}, {120, 120}, Color(0.1f, 0.1f, 0.2f, 1));
  hand.Get<UIImage>()->cornerRadius = 60.0f;
  // Clear of the ground, whose depth it would share along its lower edge.
  Entity& marker = Add("Marker", Mesh::Box({0.6f, 0.1f, 0.6f}), {1.5f, 0.3f, -2.0f}, Color(1, 1, 0, 1));
  marker.Get<MeshDrawer>()->shading = MeshShading::Unlit;
  world.System<AmbientMotion>().SetUnattended(true);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    // The hand bobs by 7 canvas units; from the fourth frame on the marker pulses too.
    hand.Get<UIRect>()->offsetFromAnchors = {0.0f, -293.0f + 7.0f * static_cast<float>(i % 4)};
    marker.transform().SetLocalScale(glm::vec3(i < 3 ? 1.0f : 1.0f + 0.1f * static_cast<float>(i % 3)));
    world.Step(1.0f / 60.0f);
    const Image inPart = host->RenderPaced(world);
    EXPECT_EQ(host->lastFrameInPart(), i > 0) << "the first frame is drawn whole and kept";
    // The same frame drawn whole (and kept in its stead).
    EXPECT_EQ(inPart.rgba, Draw().rgba);
    EXPECT_FALSE(host->lastFrameInPart());
  }
}

TEST_F(RendererScene, SkyIsAGradientBehindTheScene) {
  const Image image = Draw();
  const glm::u8vec4 high = image.At(5, 5), low = image.At(5, image.height / 3);
  EXPECT_NE(high, low);
  EXPECT_GT(high.b, high.r) << "a blue sky: " << Str(high);
  EXPECT_EQ(image.At(5, 5), image.At(image.width - 6, 5)) << "level across";
}

TEST_F(RendererScene, UiIsDrawnOverTheSceneAndBackdropUnderIt) {
  Canvas& backdrop = world.Create("Backdrop").Add<Canvas>();
  backdrop.sortingOrder = -1;
  Panel(&backdrop.transform(), {0, 0}, {1080, 1920}, Color(0.1f, 0.2f, 0.9f, 1));
  Entity& hud = Panel(ui, {0, 700}, {600, 200}, Color(0, 0.8f, 0, 1));
  hud.Get<UIImage>()->cornerRadius = 60.0f;
  Entity& labelObject = world.Create("Label", &hud.transform());
  UIRect& labelRect = labelObject.Add<UIRect>();
  labelRect.Stretch();
  UIText& label = labelObject.Add<UIText>("Высота 12");
  label.fontSize = 80.0f;
  label.SetColor(Color(1, 1, 1, 1));
  world.Step(1.0f / 60.0f);
  const Image image = Draw();

  EXPECT_TRUE(Near(CanvasPixel(image, {-285, 700}), {0, 204, 0, 255})) << "the HUD panel in its own colour";
  EXPECT_TRUE(Near(CanvasPixel(image, {-280, 640}), {0, 204, 0, 255})) << "inside the rounding";
  EXPECT_TRUE(Near(CanvasPixel(image, {-298, 798}), {26, 51, 230, 255}))
      << "the rounded corner shows the backdrop";
  const glm::u8vec4 cube = PixelAt(image, {0, 0.75f, -0.76f});
  EXPECT_GT(cube.r, 2 * cube.b) << "the scene is drawn over the backdrop: " << Str(cube);
  // The label leaves white strokes inside the panel.
  int white = 0;
  for (int x = -280; x < 280; x += 2)
    for (int y = 640; y < 760; y += 2) white += CanvasPixel(image, {x, y}) == glm::u8vec4(255, 255, 255, 255);
  EXPECT_GT(white, 40);
}

TEST_F(RendererScene, UiRectanglesWithPlainInsidesLookAsDrawnWhole) {
  // A backdrop of hills and see-through clouds behind the scene, and over it a see-through HUD band,
  // a rounded button and a panel off the pixel grid: blending is where a wrong coverage would show.
  Canvas& backdrop = world.Create("Backdrop").Add<Canvas>();
  backdrop.sortingOrder = -1;
  Panel(&backdrop.transform(), {0, -100}, {1400, 700}, Color(0.5f, 0.7f, 0.55f, 1))
      .Get<UIImage>()
      ->cornerRadius = 350.0f;
  Panel(&backdrop.transform(), {150, 500}, {500, 180}, Color(1, 1, 1, 0.8f)).Get<UIImage>()->cornerRadius =
      90.0f;
  Panel(ui, {0, 800}, {1080, 320}, Color(0.15f, 0.2f, 0.45f, 0.6f));
  Panel(ui, {300, -650}, {300, 300}, Color(0.3f, 0.3f, 0.4f, 1)).Get<UIImage>()->cornerRadius = 40.0f;
  Panel(ui, {-211.3f, 402.7f}, {333.3f, 177.7f}, Color(0.9f, 0.5f, 0.2f, 0.75f))
      .Get<UIImage>()
      ->cornerRadius = 25.5f;
  // Both pictures of a settled scene: only the UI's way of drawing differs between them.
  for (int i = 0; i < StillBatches::kSettleFrames + 2; ++i) {
    world.Step(1.0f / 60.0f);
    Draw();
  }
  const Image pieces = Draw();
  const auto& runs = host->uiRuns().runs();
  EXPECT_TRUE(std::any_of(runs.begin(), runs.end(),
                          [](const auto& run) { return run.shading == UiDrawRuns::Shading::Plain; }));
  host->SetPlainUiInsides(false);
  const Image whole = Draw();
  ExpectRoundingApart(pieces, whole, whole.width * whole.height / 10000);
}

TEST_F(RendererScene, OrthographicViewAndNoCameraBothDraw) {
  camera->orthographic = true;
  camera->orthographicSize = 4.0f;
  Image image = Draw();
  const glm::u8vec4 cube = PixelAt(image, {0, 0.75f, -0.76f});
  EXPECT_GT(cube.r, 2 * cube.g) << Str(cube);

  camera->entity().SetActive(false);
  Panel(ui, {0, 0}, {200, 200}, Color(1, 1, 0, 1));
  world.Step(1.0f / 60.0f);
  image = Draw();
  EXPECT_TRUE(Near(CanvasPixel(image, {0, 0}), {255, 255, 0, 255}));
  EXPECT_NE(image.At(2, 2), CanvasPixel(image, {0, 0})) << "a plain background around the UI";
}

TEST_F(RendererScene, MeshThatCannotBeDrawnIsSkippedWithOneErrorLine) {
  Mesh broken;
  broken.positions = {{0, 0, 0}, {1, 0, 0}};
  broken.indices = {0, 1, 7};
  Add("Broken", broken, {0, 2, 0}, Color(1.0f));
  world.Step(1.0f / 60.0f);
  LogCapture log;
  Draw();
  Draw();
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.ContainsError("A mesh cannot be drawn"));
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

// The real planning scene of the largest city (stage 12: a 16 x 16 grid, a building on every cell),
// drawn once it has settled: the sea, every building, and their shadows, in tens of draws.
TEST(RendererCity, FullCityTheSeaAndTheShadowsAreDrawnInTensOfDraws) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::unique_ptr<WindowedHost> host;
  std::string error;
  {
    DriverAllocations driver;
    WindowedHostConfig config;
    config.windowSize = {540, 960};
    host = WindowedHost::Open(config, &error);
  }
  if (!host) GTEST_SKIP() << "no GL context on the offscreen driver: " << error;
  const testing::TempDir dir;
  nlohmann::json list = nlohmann::json::array();
  for (int x = 0; x < 16; ++x)
    for (int z = 0; z < 16; ++z)
      list.push_back({{"buildingTypeIndex", (x + 2 * z) % 9},
                      {"gridX", x},
                      {"gridZ", z},
                      {"blockCount", 4 + (x + z) % 9},
                      {"quality", 80},
                      {"expectedPopulation", 10 * (4 + (x + z) % 9)},
                      {"actualPopulation", 8 * (4 + (x + z) % 9)},
                      {"coins", 0},
                      {"pendingCost", 0}});
  WriteText(dir.path() / "buildings.json", nlohmann::json({{"list", list}, {"pendingCost", 0}}).dump(4));
  WriteText(dir.path() / "preferences.json", R"({"Coins": 1000, "CurrentStage": 12, "FirstLaunch": 1})");
  Log::SetEcho(false);
  GameSettings settings;
  settings.dataDir = dir.path();
  GameApp game(settings);
  ASSERT_TRUE(game.Start());
  World& world = game.world();
  host->Attach(world, dir.path());
  Image image;
  {
    DriverAllocations driver;
    for (int i = 0; i <= StillBatches::kSettleFrames + 4; ++i) {
      game.StepHeadless();
      image = host->Render(world);
    }
  }
  Log::SetEcho(true);
  const DrawCounts& counts = host->drawCounts();
  EXPECT_GT(counts.items, 512) << "256 buildings, 256 cells, the island and the sea";
  EXPECT_LE(counts.batches, 60) << "a full city in tens of batches";
  EXPECT_TRUE(counts.stillLayerUsed) << "a still city is copied from its kept layer";
  EXPECT_LE(counts.opaqueDraws + counts.transparentDraws, 10) << "only what moves is drawn again";
  EXPECT_EQ(counts.shadowDraws, 0) << "a still city keeps its shadow map";
  EXPECT_EQ(counts.shadowMapsDrawn, 1);

  const Camera* camera = Camera::Main(world);
  ASSERT_NE(camera, nullptr);
  const auto pixel = [&](glm::vec3 at) {
    const glm::vec3 p = camera->ScreenPointOf(at);
    return image.At(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
  };
  const auto sea = [](glm::u8vec4 c) { return c.b > c.r + 40 && c.b >= c.g; };
  const std::vector<BuildingClickable*> models = world.FindAll<BuildingClickable>();
  ASSERT_EQ(models.size(), 256u);
  // The sea around the island: blue, with swells and glints, not a flat colour.
  float darkest = 255.0f, brightest = 0.0f;
  int seaPixels = 0;
  for (int x = 2; x < image.width - 2; x += 3) {
    const glm::u8vec4 c = image.At(x, image.height / 5);
    if (!sea(c)) continue;
    ++seaPixels;
    darkest = std::min(darkest, Luminance(c));
    brightest = std::max(brightest, Luminance(c));
  }
  EXPECT_GT(seaPixels, image.width / 6) << "a band of sea above the island";
  EXPECT_GT(brightest - darkest, 15.0f) << "the sea's waves";
  const auto render = [&] {
    DriverAllocations driver;
    game.StepHeadless();
    return host->Render(world);
  };
  // Shadows: without the nine buildings in the middle, what lay in their shadows beside them brightens.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (BuildingClickable* model : models) {
    if (std::abs(model->gridX - 8) > 1 || std::abs(model->gridZ - 8) > 1) continue;
    for (const MeshDrawer* drawer : model->entity().GetAllInChildren<MeshDrawer>()) {
      const Bounds b = drawer->worldBounds();
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const glm::vec3 p = camera->ScreenPointOf(corner);
        lo = glm::min(lo, glm::vec2(p.x, image.height - 1 - p.y) - 2.0f);
        hi = glm::max(hi, glm::vec2(p.x, image.height - 1 - p.y) + 2.0f);
      }
    }
    model->entity().SetActive(false);
  }
  const Image without = render();
  EXPECT_EQ(host->drawCounts().shadowMapsDrawn, 2) << "casters went: the map is drawn again";
  int brighter = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y) continue;
      brighter += Luminance(without.At(x, y)) > Luminance(image.At(x, y)) + 12.0f;
    }
  EXPECT_GT(brighter, 20) << "the buildings' shadows lay beside them";
  // Every building is drawn: where it stands, the picture without any building is another.
  for (BuildingClickable* model : models) model->entity().SetActive(false);
  const Image empty = render();
  int shown = 0;
  for (const BuildingClickable* model : models) {
    const glm::vec3 at = model->entity().GetAllInChildren<MeshDrawer>(true).front()->worldBounds().center;
    shown += !Near(pixel(at), [&] {
      const glm::vec3 p = camera->ScreenPointOf(at);
      return empty.At(static_cast<int>(p.x), empty.height - 1 - static_cast<int>(p.y));
    }());
  }
  EXPECT_EQ(shown, 256);
}

}  // namespace
}  // namespace sky
