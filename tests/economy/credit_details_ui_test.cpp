#include "economy/credit_details_ui.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "app/planning_view.h"
#include "economy/coins_manager.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

TEST(CreditDetailsUI, NamesTheAmountAndTheBalanceItLeaves) {
  struct Case {
    int32_t cost;
    int32_t balance;
    const char* text;
  };
  const Case cases[] = {
      {300, 100, "You borrow 300\nBalance after: \u2212200"},
      {50, 20, "You borrow 50\nBalance after: \u221230"},
      {139, 139, "You borrow 139\nBalance after: 0"},
      {10, -50, "You borrow 10\nBalance after: \u221260"},
      {1, std::numeric_limits<int32_t>::min(), "You borrow 1\nBalance after: \u22122147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(CreditDetailsUI::Describe(c.cost, c.balance), c.text) << c.cost;
}

TEST(CreditDetailsUI, TheCreditWindowOfAConstructionShowsItsFigures) {
  SceneTestGame game(3);
  game.Step();
  CoinsManager::Instance()->Coins = 100;
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  const auto point = PlanningView::CellPoint(game.world(), {1, 1}, nullptr);
  ASSERT_TRUE(point);
  game.Tap(*point);
  ASSERT_TRUE(game.Click(SceneNames::kParamsConfirmButton));  // 8 blocks cost 139
  const nlohmann::json s = game.State();
  ASSERT_EQ(s["windows"][SceneNames::kCreditWindow], true);
  EXPECT_EQ(s["labels"][SceneNames::kCreditAmountText], "You borrow 139\nBalance after: \u221239");
}

}  // namespace
}  // namespace sky
