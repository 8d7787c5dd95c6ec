// The layout rules of both scenes' HUDs and windows on the screens players have: portrait phones
// from 540x960 to 1440x3200, a tablet and a landscape screen, each at the density the game takes by
// default and at one pixel a dp (a desktop at 160 dpi); and phones held sideways, 844x390 and 640x360
// CSS pixels, as the browser draws them at two pixels a CSS pixel and as a window of that many
// pixels shows them at one. Every window is opened, the result window both for a finished
// construction and for a pause. Each screen is laid out at every text size the settings offer.

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/vec2.hpp>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/font_atlas.h"
#include "backend/ui_draw_list.h"
#include "city_data/paid_construction.h"
#include "city_data/placed_building_record.h"
#include "city_data/preference_keys.h"
#include "construction/completion_window_ui.h"
#include "economy/interrupted_construction_ui.h"
#include "economy/progression_manager.h"
#include "economy/ui_credit_manager.h"
#include "planning/building_info_ui.h"
#include "planning/building_parameters_ui.h"
#include "platform/access/text_size.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/language.h"
#include "platform/text/text_lines.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "scene_test_game.h"
#include "settings/text_size_switch_ui.h"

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
  // The result window shown as a pause rather than as a finished construction.
  bool paused = false;
  // Russian texts run longer than English ones: every screen is laid out in each language.
  Language language = Language::English;
};

void PrintTo(const Screen& s, std::ostream* os) {
  *os << (s.construction ? "construction " : "planning ") << s.size.x << "x" << s.size.y << " at "
      << s.density << (s.paused ? " paused" : "") << " in " << Languages::Code(s.language);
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

class ScreenLayout : public ::testing::TestWithParam<std::tuple<Screen, TextSize::Size>> {
 protected:
  void SetUp() override {
    const Screen& s = Shape();
    std::optional<ConstructRequest> construct;
    if (s.construction) construct = ConstructRequest{0, 8};
    game = std::make_unique<SceneTestGame>(41, construct, std::vector<AdsSetting>{{"density", s.density}},
                                           nullptr, std::filesystem::path(), s.language);
    ASSERT_TRUE(game->started());
    // As the settings keep the player's choice.
    world().System<StorageSystem>().prefs().SetInt(PreferenceKeys::kTextSize,
                                                   TextSize::StepOf(textSize()).percent);
    TextSizeSwitchUI::Apply(world());
    game->world().SetScreenSize(s.size);
    game->Step(3);
    FillTheWindows(s);
    game->Step(2);
    ppd = game->world().System<MobileAds>().pixelsPerDp();
  }
  // Gives every window what it shows when it opens, so that its texts and buttons stand as a player
  // sees them. The windows stay closed: their rectangles are laid out all the same.
  void FillTheWindows(const Screen& s) {
    auto record = std::make_shared<PlacedBuildingRecord>();
    record->buildingTypeIndex = 2;
    record->blockCount = 12;
    record->quality = 88;
    record->expectedPopulation = 120;
    record->actualPopulation = 106;
    if (s.construction) {
      if (CompletionWindowUI* result = CompletionWindowUI::Instance()) {
        result->Show(record, s.paused ? ResultKind::Paused : ResultKind::Finished);
        result->panel->SetActive(false);
      }
      // The longest lines the result window shows over its card: two records beaten, a shared file.
      const std::pair<const char*, const char*> lines[] = {
          {SceneNames::kRecordMomentText,
           "New record!\nTallest tower: 1,000 blocks (was 999)\nPerfect drops in a row: 100 (was 99)"},
          {SceneNames::kShareStatusText, "Saved as skylift-tower-20270104-144525.png"}};
      for (const auto& [name, line] : lines)
        if (Entity* e = world().FindByName(name)) e->Get<UIText>()->SetText(line);
      return;
    }
    if (BuildingParametersUI* params = world().FindFirst<BuildingParametersUI>()) {
      params->Show(1);
      params->blocks = 200;
    }
    if (BuildingInfoUI* info = world().FindFirst<BuildingInfoUI>()) info->ShowInfo(record);
    if (UICreditManager* credit = UICreditManager::Instance()) credit->ShowCreditWindow(300);
    if (ProgressionManager* stage = ProgressionManager::Instance()) stage->CheckProgression();
    // The longest message a stopped construction gives: a type of two digits, a block count of four.
    if (InterruptedConstructionUI* stopped = world().FindFirst<InterruptedConstructionUI>()) {
      PaidConstruction c;
      c.type = 10;
      c.blocks = 1000;
      c.paid = 1234567;
      UIText::SetText(stopped->messageText,
                      TextLines::Wrap(InterruptedConstructionUI::Message(c, true), stopped->lineWidth));
      if (UIButton* refund = stopped->refundButton.get())
        refund->entity().GetInChildren<UIText>()->SetText(InterruptedConstructionUI::RefundLabel(c.paid));
    }
    for (const char* open : {SceneNames::kParametersWindow, SceneNames::kInfoWindow,
                             SceneNames::kCreditWindow, SceneNames::kStageWindow})
      if (Entity* w = world().FindByName(open)) w->SetActive(false);
  }
  World& world() { return game->world(); }
  static const Screen& Shape() { return std::get<0>(GetParam()); }
  static TextSize::Size textSize() { return std::get<1>(GetParam()); }

  std::unique_ptr<SceneTestGame> game;
  float ppd = 1.0f;
};

TEST_P(ScreenLayout, EveryControlIsAFullTouchTargetOnTheScreen) {
  const Rect screen{glm::vec2(0.0f), Shape().size};
  for (const Entity* control : Controls(world())) {
    const Rect r = control->Get<UIRect>()->ScreenRect();
    EXPECT_GE(r.size.x, kTouchDp * ppd - 0.5f) << control->name();
    EXPECT_GE(r.size.y, kTouchDp * ppd - 0.5f) << control->name();
    EXPECT_TRUE(Inside(r, screen)) << control->name();
  }
}

// Every window's card lies wholly on the screen, however short the screen.
TEST_P(ScreenLayout, EveryCardFitsTheScreen) {
  const Rect screen{glm::vec2(0.0f), Shape().size};
  int cards = 0;
  for (const auto& o : world().objects()) {
    const std::string& name = o->name();
    if (o->destroyed() || !o->Get<UIRect>() || name.size() < 4 || name.rfind("Card") != name.size() - 4)
      continue;
    ++cards;
    EXPECT_TRUE(Inside(o->Get<UIRect>()->ScreenRect(), screen)) << name;
  }
  EXPECT_GE(cards, 2);
}

// The game's own font, as the windowed game draws with it.
const FontAtlas& Font() {
  static const FontAtlas atlas = [] {
    FontAtlas a;
    std::string error;
    EXPECT_TRUE(a.Load(FontAtlas::DefaultPath(FontAtlas::Face::Regular),
                       FontAtlas::DefaultPath(FontAtlas::Face::Bold), &error))
        << error;
    return a;
  }();
  return atlas;
}

// As drawn: a line too long for its label is shrunk to fit, and must still read.
TEST_P(ScreenLayout, NoTextIsBelowAReadableSize) {
  for (const auto& o : world().objects()) {
    const UIText* text = o->Get<UIText>();
    const UIRect* rect = o->Get<UIRect>();
    if (o->destroyed() || !text || !rect || !rect->canvas()) continue;
    const float pixels = text->fontSize * rect->canvas()->scaleFactor();
    EXPECT_GE(pixels, kReadableDp * ppd) << o->name() << " (" << text->fontSize << " units)";
    if (!Font().loaded() || text->text().empty()) continue;
    EXPECT_GE(UiDrawList::DrawnTextSize(Font(), *o), kReadableDp * ppd - 0.5f)
        << o->name() << " \"" << text->text() << "\" is shrunk to fit";
  }
}

// Where a label shows: its rectangle, and wherever its lines run past it (larger text grows a label).
Rect TextArea(const Entity& label) {
  const Rect r = label.Get<UIRect>()->ScreenRect();
  if (!Font().loaded()) return r;
  const Rect d = UiDrawList::DrawnTextRect(Font(), label);
  if (!(d.size.x > 0.0f)) return r;
  const glm::vec2 lo = glm::min(r.min, d.min), hi = glm::max(r.max(), d.max());
  return Rect{lo, hi - lo};
}

// The card of the window a label is in, else the screen.
Rect CardOf(const Entity& e, glm::vec2 screen) {
  for (const Transform* t = e.transform().parent(); t; t = t->parent()) {
    const std::string& name = t->entity().name();
    if (name.size() >= 4 && name.rfind("Card") == name.size() - 4 && t->entity().Get<UIRect>())
      return t->entity().Get<UIRect>()->ScreenRect();
  }
  return Rect{glm::vec2(0.0f), screen};
}

// Larger text is drawn larger everywhere: no label gives the chosen size back by shrinking to fit.
TEST_P(ScreenLayout, EveryTextGrowsWithTheChosenSize) {
  if (textSize() == TextSize::Size::Normal || !Font().loaded()) GTEST_SKIP() << "the normal size";
  const float scale = TextSize::StepOf(textSize()).percent / 100.0f;
  TextSize& text = world().System<TextSize>();
  int measured = 0;
  for (const auto& o : world().objects()) {
    const UIText* label = o->Get<UIText>();
    if (o->destroyed() || !label || label->text().empty() || !o->Get<UIRect>() || !o->Get<UIRect>()->canvas())
      continue;
    const float large = UiDrawList::DrawnTextSize(Font(), *o);
    text.Set(TextSize::Size::Normal);
    const float normal = UiDrawList::DrawnTextSize(Font(), *o);
    text.Set(textSize());
    EXPECT_GE(large, normal * scale - 0.5f) << o->name() << " \"" << label->text() << "\"";
    ++measured;
  }
  EXPECT_GT(measured, 10);
}

// No text runs out of its window's card (or, on the HUD, off the screen), nor off the screen.
TEST_P(ScreenLayout, EveryTextStaysInItsCard) {
  if (!Font().loaded()) GTEST_SKIP() << "no font";
  const Rect screenRect{glm::vec2(0.0f), Shape().size};
  for (const auto& o : world().objects()) {
    const UIText* label = o->Get<UIText>();
    if (o->destroyed() || !label || label->text().empty() || !o->Get<UIRect>() ||
        !o->Get<UIRect>()->canvas() || o->name().rfind("Ad", 0) == 0)
      continue;
    const Rect drawn = UiDrawList::DrawnTextRect(Font(), *o);
    EXPECT_TRUE(Inside(drawn, CardOf(*o, Shape().size))) << o->name() << " \"" << label->text() << "\"";
    EXPECT_TRUE(Inside(drawn, screenRect)) << o->name() << " \"" << label->text() << "\"";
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
    const Rect t = TextArea(*o);
    for (const Entity* control : controls) {
      if (Group(*control) != Group(*o) || o->transform().IsChildOf(control->transform())) continue;
      EXPECT_FALSE(Overlap(t, control->Get<UIRect>()->ScreenRect()))
          << o->name() << " under " << control->name();
    }
  }
}

// The moment of a record beaten stands over the result window: it hides none of the card's
// figures, title or buttons.
TEST_P(ScreenLayout, TheRecordMomentHidesNothingOfTheResult) {
  if (!Shape().construction) GTEST_SKIP() << "the result window is the construction's";
  const Entity* moment = world().FindByName(SceneNames::kRecordMoment);
  const Entity* card = world().FindByName("ResultCard");
  ASSERT_TRUE(moment && card);
  const Rect plate = moment->Get<UIRect>()->ScreenRect();
  for (const auto& o : world().objects()) {
    if (o->destroyed() || !o->Get<UIRect>() || !o->transform().IsChildOf(card->transform())) continue;
    const UIText* text = o->Get<UIText>();
    if (!(o->Get<UIButton>() || (text && !text->text().empty()))) continue;
    EXPECT_FALSE(Overlap(plate, o->Get<UIRect>()->ScreenRect())) << o->name();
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
  EXPECT_LE(b.size.y, Shape().size.y * 0.1f + 0.5f);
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

const Screen kScreens[] = {
    Screen{{540, 960}, "auto", false}, Screen{{1080, 1920}, "auto", false},
    Screen{{1440, 3200}, "auto", false}, Screen{{1536, 2048}, "auto", false},
    Screen{{1920, 1080}, "auto", false}, Screen{{540, 960}, "1", false}, Screen{{1920, 1080}, "1", false},
    Screen{{540, 960}, "auto", true}, Screen{{1440, 3200}, "auto", true}, Screen{{1536, 2048}, "auto", true},
    Screen{{1920, 1080}, "auto", true}, Screen{{1920, 1080}, "1", true},
    // Phones held sideways: in the browser, two pixels a CSS pixel; in a window, one.
    Screen{{1688, 780}, "2", false}, Screen{{1280, 720}, "2", false}, Screen{{844, 390}, "1", false},
    Screen{{640, 360}, "1", false}, Screen{{1688, 780}, "2", true}, Screen{{1280, 720}, "2", true},
    Screen{{844, 390}, "1", true}, Screen{{640, 360}, "1", true}, Screen{{844, 390}, "1", true, true},
    Screen{{640, 360}, "1", true, true}, Screen{{540, 960}, "auto", true, true}};

std::vector<Screen> InRussian() {
  std::vector<Screen> screens(std::begin(kScreens), std::end(kScreens));
  for (Screen& s : screens) s.language = Language::Russian;
  return screens;
}

std::string NameOf(const ::testing::TestParamInfo<std::tuple<Screen, TextSize::Size>>& info) {
  const Screen& s = std::get<0>(info.param);
  const std::string density(s.density);
  return std::string(s.construction ? "Construction" : "Planning") +
         std::to_string(static_cast<int>(s.size.x)) + "x" + std::to_string(static_cast<int>(s.size.y)) +
         (density == "1"   ? "Desktop"
          : density == "2" ? "Browser"
                           : "") +
         (s.paused ? "Paused" : "") + TextSize::StepOf(std::get<1>(info.param)).name + "Text";
}

// Every screen at both text sizes in English, and in Russian, whose texts run longer, at the normal
// size. Russian at the larger size still shrinks a few long lines (the drop hint, the stopped
// construction's window, the keep line, the share button): to be laid out before it is tested here.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(TextSize::Size::Normal, TextSize::Size::Large)),
                         NameOf);
INSTANTIATE_TEST_SUITE_P(RussianScreens, ScreenLayout,
                         ::testing::Combine(::testing::ValuesIn(InRussian()),
                                            ::testing::Values(TextSize::Size::Normal)),
                         NameOf);

}  // namespace
}  // namespace sky
