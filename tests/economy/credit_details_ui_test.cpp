/*
 * Checks the breakdown of a purchase on credit twice: as text made directly from a price and a
 * balance, and as the label the running game shows when a confirmed construction costs more than
 * the player has.
 */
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

TEST(CreditDetailsUI, NamesThePriceTheBalanceWhatIsBorrowedAndWhatIsLeft) {
  struct Case {
    int32_t cost;
    int32_t balance;
    const char* text;
  };
  // Only a positive balance reduces the loan: 300 against 100 borrows 200. The expected strings
  // use the minus sign U+2212, not a hyphen. In the last row the balance after stays at the lowest
  // int32 instead of wrapping round to a positive number.
  const Case cases[] = {
      {300, 100, "Price: 300\nYour balance: 100\nYou borrow: 200\nBalance after: \u2212200"},
      {50, 20, "Price: 50\nYour balance: 20\nYou borrow: 30\nBalance after: \u221230"},
      {139, 139, "Price: 139\nYour balance: 139\nYou borrow: 0\nBalance after: 0"},
      // Already in debt: the whole price is borrowed.
      {10, -50, "Price: 10\nYour balance: \u221250\nYou borrow: 10\nBalance after: \u221260"},
      {1, std::numeric_limits<int32_t>::min(),
       "Price: 1\nYour balance: \u22122147483648\nYou borrow: 1\nBalance after: \u22122147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(CreditDetailsUI::Describe(c.cost, c.balance), c.text) << c.cost;
}

TEST(CreditDetailsUI, TheCreditWindowOfAConstructionShowsItsFigures) {
  SceneTestGame game(3);
  game.Step();
  // Below the price of 139, so that confirming opens the credit window with 139 - 100 = 39 to
  // borrow.
  CoinsManager::Instance()->Coins = 100;
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  const auto point = PlanningView::CellPoint(game.world(), {1, 1}, nullptr);
  ASSERT_TRUE(point);
  game.Tap(*point);
  ASSERT_TRUE(game.Click(SceneNames::kParamsConfirmButton));  // 8 blocks cost 139
  const nlohmann::json s = game.State();
  ASSERT_EQ(s["windows"][SceneNames::kCreditWindow], true);
  EXPECT_EQ(s["labels"][SceneNames::kCreditAmountText],
            "Price: 139\nYour balance: 100\nYou borrow: 39\nBalance after: \u221239");
}

}  // namespace
}  // namespace sky
