#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

TEST(Canvas, ScaleKeepsTheWholeReferenceScreenInView) {
  struct Case {
    glm::vec2 screen;
    float scale;
    glm::vec2 size;  // canvas units
  };
  const Case cases[] = {
      {{1080, 1920}, 1.0f, {1080, 1920}},
      {{540, 960}, 0.5f, {1080, 1920}},
      {{1080, 2400}, 1.0f, {1080, 2400}},  // a taller phone gains height
      {{1440, 1920}, 1.0f, {1440, 1920}},  // a wider tablet gains width
      // Wider than tall: laid out for a 1920 x 1080 screen, so a phone on its side keeps its sizes.
      {{1920, 1080}, 1.0f, {1920, 1080}},
      {{844, 390}, 390.0f / 1080.0f, {2337.2307f, 1080}},  // a short, wide phone gains width
      {{1080, 1080}, 0.5625f, {1920, 1920}},               // a square screen counts as upright
      {{0, 0}, 1.0f, {0, 0}},                              // no screen yet: no division by zero
  };
  for (const Case& c : cases) {
    World world;
    world.SetScreenSize(c.screen);
    const Canvas& canvas = world.Create("Canvas").Add<Canvas>();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(canvas.size().x, c.size.x, 1e-2f);
    EXPECT_NEAR(canvas.size().y, c.size.y, 1e-2f);
    EXPECT_EQ(canvas.screenRect(), (Rect{{0, 0}, c.screen}));
    EXPECT_EQ(canvas.landscape(), c.screen.x > c.screen.y);
  }
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST(Canvas, ButtonsClickWithoutAnyoneAskingForTheEventSystem) {
  World world;
  Entity& canvas = world.Create("Canvas");
  canvas.Add<Canvas>();
  Entity& button = world.Create("Button", &canvas.transform());
  UIRect& rect = button.Add<UIRect>();
  rect.sizeBeyondAnchors = {400.0f, 200.0f};
  button.Add<UIImage>();
  int clicks = 0;
  button.Add<UIButton>().clicked.Connect([&] { ++clicks; });
  world.Step(1.0f / 60.0f);

  InputOf(world).Press({540.0f, 960.0f});
  world.Step(1.0f / 60.0f);
  InputOf(world).Release();
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace sky
