/*
 * Looks elements up by object name and asks whether the pointer can reach them, on a canvas at the
 * default screen size. Lookup passes over inactive objects and objects without a UIRect, while
 * reachability depends on what lies over the element.
 */
#include "platform/ui/ui_query.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

class UiQueryTest : public ::testing::Test {
 protected:
  UiQueryTest() { canvas = &world.Create("Canvas").Add<Canvas>().transform(); }
  Entity& Element(const char* name, glm::vec2 position, Transform* parent = nullptr) {
    Entity& o = world.Create(name, parent ? parent : canvas);
    UIRect& r = o.Add<UIRect>();
    r.offsetFromAnchors = position;
    r.sizeBeyondAnchors = {200, 100};
    o.Add<UIImage>();
    return o;
  }
  World world;
  Transform* canvas = nullptr;
};

TEST_F(UiQueryTest, FindsTheShownElementOfAName) {
  Entity& hidden = Element("SoundButton", {0, 0});
  hidden.SetActive(false);
  Entity& shown = Element("SoundButton", {100, -200});
  world.Create("SoundButton");  // no rect: not a UI element
  EXPECT_EQ(UiQuery::FindShown(world, "SoundButton"), &shown);
  const auto center = UiQuery::ScreenCenter(world, "SoundButton");
  ASSERT_TRUE(center.has_value());
  // The screen's centre (540, 960) plus the offset (100, -200), with one canvas unit to a pixel.
  EXPECT_EQ(*center, glm::vec2(640, 760));
  shown.SetActive(false);
  EXPECT_EQ(UiQuery::FindShown(world, "SoundButton"), nullptr);
  EXPECT_FALSE(UiQuery::ScreenCenter(world, "SoundButton").has_value());
  EXPECT_FALSE(UiQuery::ScreenCenter(world, "Nothing").has_value());
}

TEST_F(UiQueryTest, AnElementUnderAWindowIsNotReachable) {
  Entity& button = Element("Button", {0, 0});
  button.Add<UIButton>();
  // The label covers the button but lets the pointer through, unlike the icon, which takes it as a
  // child of the button.
  Element("Label", {0, 0}, &button.transform()).Get<UIImage>()->takesPointer = false;
  Entity& icon = Element("Icon", {0, 0}, &button.transform());
  EXPECT_TRUE(UiQuery::IsReachable(world, button)) << "its own icon counts as the button";
  EXPECT_TRUE(UiQuery::IsReachable(world, icon));
  // Created last under the same canvas with the same rectangle, the window lies over the button
  // until it is hidden.
  Entity& window = Element("Window", {0, 0});
  EXPECT_FALSE(UiQuery::IsReachable(world, button));
  window.SetActive(false);
  EXPECT_TRUE(UiQuery::IsReachable(world, button));
}

}  // namespace
}  // namespace sky
