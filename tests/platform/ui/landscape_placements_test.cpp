#include "platform/ui/landscape_placements.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

// A phone turned on its side and back: each element takes its landscape placement and returns to the
// one it was made with, closed windows' elements as well; an element added on a landscape screen
// takes its place at once.
TEST(LandscapePlacements, ElementsFollowTheScreensOrientationBothWays) {
  World world;
  world.SetScreenSize({1080, 1920});
  Entity& canvas = UiBuilder::Canvas(world, "Canvas", 0);
  Entity& window = UiBuilder::Element(world, "Window", canvas.transform(), {});
  Entity& card = UiBuilder::Element(world, "Card", window.transform(),
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1200}});
  UiBuilder::InLandscape(card, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {1700, 820}});
  window.SetActive(false);  // a closed window follows too
  world.Step(1.0f / 60.0f);
  const UIRect& rect = *card.Get<UIRect>();
  EXPECT_EQ(rect.sizeBeyondAnchors, glm::vec2(900, 1200));

  world.SetScreenSize({1920, 1080});
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(rect.sizeBeyondAnchors, glm::vec2(1700, 820));
  EXPECT_EQ(rect.offsetFromAnchors, glm::vec2(0, 50));

  Entity& late = UiBuilder::Element(world, "Late", canvas.transform(),
                                    UiPlacement{{0.0f, 1.0f}, {0.0f, 1.0f}, {10, -10}, {100, 100}});
  UiBuilder::InLandscape(late, {{1.0f, 1.0f}, {1.0f, 1.0f}, {-10, -10}, {100, 100}});
  EXPECT_EQ(late.Get<UIRect>()->anchorMin, glm::vec2(1.0f, 1.0f)) << "placed at once";

  world.SetScreenSize({1080, 1920});
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(rect.sizeBeyondAnchors, glm::vec2(900, 1200));
  EXPECT_EQ(rect.offsetFromAnchors, glm::vec2(0, 0));
  EXPECT_EQ(late.Get<UIRect>()->anchorMin, glm::vec2(0.0f, 1.0f));
  EXPECT_EQ(canvas.Get<LandscapePlacements>(), &LandscapePlacements::For(card.transform()))
      << "one per canvas";
}

}  // namespace
}  // namespace sky
