#include "backend/renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "app/app_test_support.h"
#include "backend/windowed_host.h"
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
    eye.SetTag("MainCamera");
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
    const glm::vec3 s = camera->WorldToScreenPoint(world);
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

}  // namespace
}  // namespace sky
