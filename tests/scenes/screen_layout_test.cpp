// The layout rules of both scenes' HUDs and windows on the screens players have: portrait phones
// from 540x960 to 1440x3200, a tablet and a landscape screen, each at the density the game takes by
// default and at one pixel a dp (a desktop at 160 dpi).

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/mobile_ads.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

constexpr float kTouchDp = 48.0f;
// The smallest line of text we let a player read, as tall as 12 dp.
constexpr float kReadableDp = 12.0f;

struct Screen {
  glm::vec2 size;
  const char* density;
  bool construction;
};

void PrintTo(const Screen& s, std::ostream* os) {
  *os << (s.construction ? "construction " : "planning ") << s.size.x << "x" << s.size.y << " at "
      << s.density;
}

bool Overlap(const Rect& a, const Rect& b) {
  constexpr float e = 0.5f;  // edges that touch do not overlap
  return a.min.x + e < b.max().x && b.min.x + e < a.max().x && a.min.y + e < b.max().y &&
         b.min.y + e < a.max().y;
}

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float e = 0.5f;
  return inner.min.x >= outer.min.x - e && inner.min.y >= outer.min.y - e &&
         inner.max().x <= outer.max().x + e && inner.max().y <= outer.max().y + e;
}

// The layer an element belongs to: the nearest window (a full-screen backdrop that takes the
// pointer) that holds it, else the HUD of its canvas.
const Entity* Group(const Entity& e) {
  for (const Transform* t = &e.transform(); t; t = t->parent()) {
    const UIRect* rect = t->entity().Get<UIRect>();
    const UIImage* image = t->entity().Get<UIImage>();
    if (rect && image && image->takesPointer && rect->anchorMin == glm::vec2(0.0f) &&
        rect->anchorMax == glm::vec2(1.0f))
      return &t->entity();
    if (t->entity().Get<Canvas>()) return &t->entity();
  }
  return nullptr;
}

bool UnderAButton(const Entity& e) {
  for (const Transform* t = e.transform().parent(); t; t = t->parent())
    if (t->entity().Get<UIButton>()) return true;
  return false;
}

// What a player can touch: buttons and fields of the game's own UI (the ad network's banner is a
// picture the player may tap anywhere).
std::vector<const Entity*> Controls(World& world) {
  std::vector<const Entity*> out;
  for (const auto& o : world.objects()) {
    if (o->destroyed() || !o->Get<UIRect>() || o->name().rfind("Ad", 0) == 0) continue;
    if (o->Get<UIButton>() || o->Get<UIInputField>()) out.push_back(o.get());
  }
  return out;
}

class ScreenLayout : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    const Screen& s = GetParam();
    std::optional<ConstructRequest> construct;
    if (s.construction) construct = ConstructRequest{0, 8};
    game = std::make_unique<SceneTestGame>(41, construct, std::vector<AdsSetting>{{"density", s.density}});
    ASSERT_TRUE(game->started());
    game->world().SetScreenSize(s.size);
    game->Step(3);
    ppd = game->world().System<MobileAds>().pixelsPerDp();
  }
  World& world() { return game->world(); }

  std::unique_ptr<SceneTestGame> game;
  float ppd = 1.0f;
};

TEST_P(ScreenLayout, EveryControlIsAFullTouchTargetOnTheScreen) {
  const Rect screen{glm::vec2(0.0f), GetParam().size};
  for (const Entity* control : Controls(world())) {
    const Rect r = control->Get<UIRect>()->ScreenRect();
    EXPECT_GE(r.size.x, kTouchDp * ppd - 0.5f) << control->name();
    EXPECT_GE(r.size.y, kTouchDp * ppd - 0.5f) << control->name();
    EXPECT_TRUE(Inside(r, screen)) << control->name();
  }
}

TEST_P(ScreenLayout, NoTextIsBelowAReadableSize) {
  for (const auto& o : world().objects()) {
    const UIText* text = o->Get<UIText>();
    const UIRect* rect = o->Get<UIRect>();
    if (o->destroyed() || !text || !rect || !rect->canvas()) continue;
    const float pixels = text->fontSize * rect->canvas()->scaleFactor();
    EXPECT_GE(pixels, kReadableDp * ppd) << o->name() << " (" << text->fontSize << " units)";
  }
}

// Within the HUD, and within each window, no control covers another, and no label runs under a
// control it does not belong to.
TEST_P(ScreenLayout, NothingOfOneGroupCoversAnother) {
  const std::vector<const Entity*> controls = Controls(world());
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      if (Group(*controls[i]) != Group(*controls[j])) continue;
      if (controls[j]->transform().IsChildOf(controls[i]->transform()) ||
          controls[i]->transform().IsChildOf(controls[j]->transform()))
        continue;
      EXPECT_FALSE(
          Overlap(controls[i]->Get<UIRect>()->ScreenRect(), controls[j]->Get<UIRect>()->ScreenRect()))
          << controls[i]->name() << " and " << controls[j]->name();
    }
  for (const auto& o : world().objects()) {
    const UIText* text = o->Get<UIText>();
    if (o->destroyed() || !text || text->text().empty() || UnderAButton(*o) ||
        o->name().rfind("Ad", 0) == 0 || o->name().rfind("Hint", 0) == 0 || o->name().rfind("Drop", 0) == 0 ||
        // A locked slot's number and stage lie under its type's button, seen while it is hidden.
        o->name().rfind("TypeSlot", 0) == 0)
      continue;
    const Rect t = o->Get<UIRect>()->ScreenRect();
    for (const Entity* control : controls) {
      if (Group(*control) != Group(*o) || o->transform().IsChildOf(control->transform())) continue;
      EXPECT_FALSE(Overlap(t, control->Get<UIRect>()->ScreenRect()))
          << o->name() << " under " << control->name();
    }
  }
}

// The banner keeps to a tenth of the height and nothing of the game's controls lies under it; the
// scenery never shows through a HUD control, which stands on an opaque ground.
TEST_P(ScreenLayout, TheBannerIsSmallAndClearOfTheControls) {
  game->StepSeconds(2.0);  // the banner loads
  const Entity* banner = world().FindByName(SceneNames::kAdBanner);
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(banner->activeInTree());
  const Rect b = banner->Get<UIRect>()->ScreenRect();
  EXPECT_LE(b.size.y, GetParam().size.y * 0.1f + 0.5f);
  for (const Entity* control : Controls(world())) {
    if (!control->activeInTree()) continue;
    EXPECT_FALSE(Overlap(control->Get<UIRect>()->ScreenRect(), b)) << control->name();
  }
}

// The banner's strip is kept from the first frame on: no control stands where the banner will come,
// so none has to move from under a finger when it comes.
TEST_P(ScreenLayout, TheControlsKeepClearOfTheBannersStripBeforeItHasLoaded) {
  ASSERT_EQ(world().FindByName(SceneNames::kAdBanner), nullptr) << "the banner is still on its way";
  std::vector<std::pair<std::string, Rect>> before;
  for (const Entity* control : Controls(world()))
    if (control->activeInTree()) before.emplace_back(control->name(), control->Get<UIRect>()->ScreenRect());
  ASSERT_FALSE(before.empty());
  game->StepSeconds(2.0);  // the banner loads
  const Entity* banner = world().FindByName(SceneNames::kAdBanner);
  ASSERT_NE(banner, nullptr);
  const Rect b = banner->Get<UIRect>()->ScreenRect();
  for (const auto& [name, rect] : before) EXPECT_FALSE(Overlap(rect, b)) << name;
}

TEST_P(ScreenLayout, HudControlsStandOnAnOpaqueGround) {
  for (const Entity* control : Controls(world())) {
    if (!control->activeInTree()) continue;
    bool opaque = false;
    for (const Transform* t = &control->transform(); t && !opaque; t = t->parent())
      if (const UIImage* image = t->entity().Get<UIImage>()) opaque = image->color().a >= 0.999f;
    EXPECT_TRUE(opaque) << control->name();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLayout,
    ::testing::Values(Screen{{540, 960}, "auto", false}, Screen{{1080, 1920}, "auto", false},
                      Screen{{1440, 3200}, "auto", false}, Screen{{1536, 2048}, "auto", false},
                      Screen{{1920, 1080}, "auto", false}, Screen{{540, 960}, "1", false},
                      Screen{{1920, 1080}, "1", false}, Screen{{540, 960}, "auto", true},
                      Screen{{1440, 3200}, "auto", true}, Screen{{1536, 2048}, "auto", true},
                      Screen{{1920, 1080}, "auto", true}, Screen{{1920, 1080}, "1", true}),
    [](const auto& info) {
      const Screen& s = info.param;
      return std::string(s.construction ? "Construction" : "Planning") +
             std::to_string(static_cast<int>(s.size.x)) + "x" + std::to_string(static_cast<int>(s.size.y)) +
             (std::string(s.density) == "1" ? "Desktop" : "");
    });

}  // namespace
}  // namespace sky
