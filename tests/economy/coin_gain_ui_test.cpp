#include "economy/coin_gain_ui.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// The coins paid for a confirmed building fly from the middle of the island to the balance, once.
TEST(CoinGainUI, AnnouncedCoinsFlyToTheBalanceOnTheNextIslandOnce) {
  SceneTestGame game(5);
  game.Step();
  CoinGainUI::Announce(game.world(), 0);  // nothing to show
  EXPECT_EQ(game.world().FindByName(CoinGainUI::kCarrierName), nullptr);
  CoinGainUI::Announce(game.world(), 173);
  game.world().LoadSceneNow(SceneNames::kPlanningScene);
  game.Step();
  const CoinGainUI* gain = game.world().FindFirst<CoinGainUI>();
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->coins(), 173);
  EXPECT_TRUE(gain->flying());
  EXPECT_EQ(game.world().FindByName(SceneNames::kCoinGainText)->Get<UIText>()->text(), "+173");
  const Rect target = game.world().FindByName(SceneNames::kCoinsPanel)->Get<UIRect>()->ScreenRect();
  const UIRect* flyer = game.world().FindByName(SceneNames::kCoinGain)->Get<UIRect>();
  const float before = glm::distance(flyer->ScreenRect().center(), target.center());
  game.StepSeconds(CoinGainUI::kFlightSeconds * 0.8);
  EXPECT_LT(glm::distance(flyer->ScreenRect().center(), target.center()), before * 0.5f) << "on its way";
  game.StepSeconds(CoinGainUI::kFlightSeconds * 0.3);
  EXPECT_FALSE(gain->flying());
  EXPECT_FALSE(flyer->entity().activeInTree());

  // The next island has nothing to show: the amount was taken.
  game.world().LoadSceneNow(SceneNames::kPlanningScene);
  game.Step();
  EXPECT_EQ(game.world().FindFirst<CoinGainUI>()->coins(), 0);
  EXPECT_FALSE(game.world().FindByName(SceneNames::kCoinGain)->activeInTree());
}

}  // namespace
}  // namespace sky
