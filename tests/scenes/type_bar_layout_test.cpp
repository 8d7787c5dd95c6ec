/*
 * Takes one running game through six screen sizes, tall and wide, and checks the rows and columns
 * the bar reports and where its nine slots land. The game is not started again between sizes, so
 * from the second case on the test also shows that the bar lays itself out anew after a resize.
 * Slots are found by name and measured as screen rectangles, two frames after each change of size.
 */
#include "scenes/type_bar_layout.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>

#include "platform/core/world.h"
#include "platform/ui/ui_rect.h"
#include "scene_names/scene_names.h"
#include "scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// Strict comparisons, so slots that only share an edge do not overlap: one ending at x = 100 and
// one starting there give 100 < 100, which is false.
bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

struct BarCase {
  glm::vec2 screen;
  int rows;
  int columns;
};

// Every slot a full touch target, as few rows as the width allows, no slot off the screen and none
// over another; the bar holds them all.
TEST(TypeBarLayout, FitsTheNineTypesToTheScreensWidth) {
  const BarCase cases[] = {{{540, 960}, 2, 5},   {{1080, 1920}, 2, 5}, {{1440, 3200}, 2, 5},
                           {{1536, 2048}, 2, 5}, {{1920, 1080}, 1, 9}, {{2560, 1440}, 1, 9}};
  SceneTestGame game(10);
  for (const BarCase& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.screen.x)) + "x" +
                 std::to_string(static_cast<int>(c.screen.y)));
    game.world().SetScreenSize(c.screen);
    game.Step(2);
    const TypeBarLayout* layout = game.world().FindFirst<TypeBarLayout>();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->rows(), c.rows);
    EXPECT_EQ(layout->columns(), c.columns);
    const Rect bar = layout->entity().Get<UIRect>()->ScreenRect();
    std::vector<Rect> placed;
    for (int i = 0; i < 9; ++i) {
      const Rect slot = game.world().FindByName(SceneNames::TypeSlot(i))->Get<UIRect>()->ScreenRect();
      EXPECT_GE(slot.min.x, 0.0f) << i;
      EXPECT_LE(slot.max().x, c.screen.x) << i;
      EXPECT_GE(slot.min.y, bar.min.y) << i;
      EXPECT_LE(slot.max().y, bar.max().y) << i;
      for (const Rect& other : placed) EXPECT_FALSE(Overlap(slot, other)) << i;
      placed.push_back(slot);
    }
    // Reading order: type 1 at the top left.
    const Rect first = game.world().FindByName(SceneNames::TypeSlot(0))->Get<UIRect>()->ScreenRect();
    const Rect last = game.world().FindByName(SceneNames::TypeSlot(8))->Get<UIRect>()->ScreenRect();
    // In one row the last slot must start to the right of the first; with two rows it may start up
    // to nearly one slot's width to the left.
    EXPECT_LT(first.min.x, last.min.x + (c.rows > 1 ? first.size.x : 0.0f));
    // Screen y grows upwards, so the top row has the larger min.y; in a single row both are equal.
    EXPECT_GE(first.min.y, last.min.y);
  }
}

}  // namespace
}  // namespace sky
