/*
 * Checks how a UIRect turns anchors, pivot, offset and size into a pixel rectangle, given as lower
 * left corner and size. Anchors are fractions of the parent's rectangle, or of the screen for an
 * element directly under the canvas. Offsets and sizes are in canvas units, so on this screen they
 * count for half their number in the expected pixels.
 */
#include "platform/ui/ui_rect.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace sky {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f) << what;
  EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f) << what;
  EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f) << what;
  EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f) << what;
}

// A half-size screen: one canvas unit is half a pixel.
class UIRectTest : public ::testing::Test {
 protected:
  UIRectTest() {
    world.SetScreenSize({540, 960});
    canvas = &world.Create("Canvas").Add<Canvas>();
  }
  UIRect& Element(Transform* parent = nullptr) {
    return world.Create("Element", parent ? parent : &canvas->transform()).Add<UIRect>();
  }
  World world;
  Canvas* canvas = nullptr;
};

TEST_F(UIRectTest, AnchorsPivotPositionAndSizePlaceTheRectangle) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
  };
  // Upper right corner: the anchor is (540, 960), the offset moves the pivot to (535, 955), and
  // the 50 x 25 px size reaches left and down from there to (485, 930). Left half: the anchors
  // span 270 x 960, -40 units take 20 px off each side length, and the centred rest starts at (10,
  // 10).
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {{245, 455}, {50, 50}}},
      {"offset from the centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, -200},
       {100, 100},
       {{295, 355}, {50, 50}}},
      {"lower left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}, {{10, 15}, {100, 50}}},
      {"upper right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {{485, 930}, {50, 25}}},
      {"bottom bar, full width", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}, {{0, 0}, {540, 75}}},
      {"left half, shrunk", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {{10, 10}, {250, 940}}},
  };
  for (const Case& c : cases) {
    UIRect& r = Element();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.offsetFromAnchors = c.position;
    r.sizeBeyondAnchors = c.size;
    ExpectRect(r.ScreenRect(), c.expected, c.what);
  }
}

TEST_F(UIRectTest, ChildrenPlaceThemselvesInsideTheirParentThroughPlainObjects) {
  UIRect& window = Element();
  window.sizeBeyondAnchors = {600, 800};                       // 300 x 400 px, centred: (120, 280)
  Entity& group = world.Create("Group", &window.transform());  // no rect: passed through
  UIRect& button = Element(&group.transform());
  button.anchorMin = button.anchorMax = {1, 0};
  button.pivot = {1, 0};
  button.offsetFromAnchors = {-20, 20};
  button.sizeBeyondAnchors = {200, 100};
  ExpectRect(window.ScreenRect(), {{120, 280}, {300, 400}}, "window");
  // The window's lower right corner is (420, 280); the offset moves the pivot to (410, 290), and
  // the 100 px width reaches left to 310.
  ExpectRect(button.ScreenRect(), {{310, 290}, {100, 50}}, "button in the lower right of the window");
  EXPECT_EQ(button.canvas(), canvas);
}

TEST_F(UIRectTest, StretchLeavesMarginsInCanvasUnits) {
  UIRect& r = Element();
  // The margins run left, bottom, right, top: 5, 10, 15 and 20 px, which leaves 540 - 20 by 960 -
  // 30.
  r.Stretch(10, 20, 30, 40);
  ExpectRect(r.ScreenRect(), {{5, 10}, {520, 930}}, "stretched");
}

TEST_F(UIRectTest, TheCanvasObjectCoversTheScreenAndNoCanvasMeansPixels) {
  UIRect& own = canvas->entity().Add<UIRect>();
  // Has no effect on the result: the canvas's own object takes the whole screen, not its set size.
  own.sizeBeyondAnchors = {10, 10};
  ExpectRect(own.ScreenRect(), {{0, 0}, {540, 960}}, "canvas object");
  UIRect& loose = world.Create("Loose").Add<UIRect>();
  loose.sizeBeyondAnchors = {100, 100};
  ExpectRect(loose.ScreenRect(), {{220, 430}, {100, 100}}, "no canvas");
  EXPECT_EQ(loose.canvas(), nullptr);
}

// With half-open edges, two rectangles that touch share no point, so a press on the seam falls in
// one of them.
TEST_F(UIRectTest, ContainsTheLowerLeftEdgesButNotTheUpperRightOnes) {
  UIRect& r = Element();
  r.sizeBeyondAnchors = {100, 100};  // (245, 455) to (295, 505)
  struct Case {
    glm::vec2 point;
    bool inside;
  };
  const Case cases[] = {{{245, 455}, true},  {{294.9f, 504.9f}, true}, {{295, 480}, false},
                        {{260, 505}, false}, {{244.9f, 480}, false},   {{270, 480}, true}};
  for (const Case& c : cases)
    EXPECT_EQ(r.ContainsScreenPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
}

}  // namespace
}  // namespace sky
