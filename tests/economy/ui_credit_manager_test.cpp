#include "economy/ui_credit_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/coins_manager.h"
#include "economy/economy_test_scene.h"
#include "platform/core/log.h"

namespace sky {
namespace {

using testing::EconomyTestScene;

TEST(UICreditManager, StartsClosedWithNothingPending) {
  EconomyTestScene scene;
  EXPECT_FALSE(scene.creditWindow->active());
  EXPECT_FALSE(scene.credit->isOpen());
  EXPECT_EQ(scene.credit->pendingCost(), 0);
  EXPECT_FALSE(scene.credit->hasPendingAction());
  EXPECT_EQ(UICreditManager::Instance(), scene.credit);
}

TEST(UICreditManager, ConfirmTakesTheCreditBelowZeroThenRunsTheAction) {
  struct Case {
    int32_t balance, cost, after;
  };
  // A construction of 300 on 100, a demolition of 50 on 20, and a credit that covers the balance.
  const Case cases[] = {{100, 300, -200}, {20, 50, -30}, {0, 1, -1}, {-50, 25, -75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost);
    EconomyTestScene scene;
    scene.SetBalance(c.balance);
    std::vector<std::string> seen;
    UICreditManager* credit = scene.credit;
    CoinsManager* coins = scene.coins;
    scene.credit->ShowCreditWindow(c.cost, [&seen, credit, coins] {
      // The action runs after the credit was taken and the window closed.
      seen.push_back(std::to_string(coins->Coins) + (credit->isOpen() ? " open" : " closed"));
    });
    EXPECT_TRUE(scene.creditWindow->active());
    EXPECT_EQ(scene.coins->Coins, c.balance);  // opening alone pays nothing

    LogCapture log;
    scene.creditConfirm->Click();
    EXPECT_EQ(seen, std::vector<std::string>{std::to_string(c.after) + " closed"});
    EXPECT_EQ(scene.coins->Coins, c.after);
    EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("Coins"), c.after);
    EXPECT_EQ(scene.coinsText->text().rfind(std::to_string(c.after), 0), 0u) << scene.coinsText->text();
    EXPECT_FALSE(scene.creditWindow->active());
    EXPECT_EQ(log.ErrorCount(), 0);
  }
}

TEST(UICreditManager, CancelRunsOnlyTheCancelActionOfTheOfferDeclined) {
  EconomyTestScene scene;
  scene.SetBalance(100);
  std::vector<std::string> seen;
  auto record = [&seen](std::string what) { return [&seen, what] { seen.push_back(what); }; };

  scene.credit->ShowCreditWindow(300, record("bought"), record("undone"));
  scene.creditCancel->Click();
  EXPECT_EQ(seen, std::vector<std::string>{"undone"});
  EXPECT_EQ(scene.coins->Coins, 100);
  // Once: the Escape key presses cancel on a closed window too.
  scene.credit->OnCreditCancel();
  EXPECT_EQ(seen.size(), 1u);

  // A taken offer cannot be undone by declining a later one.
  seen.clear();
  scene.credit->ShowCreditWindow(50, record("bought"), record("undone"));
  scene.creditConfirm->Click();
  scene.credit->ShowCreditWindow(20);
  scene.creditCancel->Click();
  EXPECT_EQ(seen, std::vector<std::string>{"bought"});

  // A second offer replaces the first one's actions.
  seen.clear();
  scene.credit->ShowCreditWindow(60, record("first bought"), record("first undone"));
  scene.credit->ShowCreditWindow(70, record("second bought"), record("second undone"));
  scene.creditCancel->Click();
  EXPECT_EQ(seen, std::vector<std::string>{"second undone"});
}

TEST(UICreditManager, CancelPaysNothingRunsNothingAndKeepsTheOffer) {
  EconomyTestScene scene;
  scene.SetBalance(100);
  scene.prefs().SetInt("UnderConstruction", 1);
  scene.prefs().SetInt("PreConstructionCoins", 100);
  int runs = 0;
  scene.credit->ShowCreditWindow(300, [&runs] { ++runs; });
  scene.creditCancel->Click();

  EXPECT_FALSE(scene.creditWindow->active());
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(scene.coins->Coins, 100);
  EXPECT_EQ(scene.prefs().GetInt("Coins"), 100);
  // The caller's marks stay for the refund at the next start.
  EXPECT_EQ(scene.prefs().GetInt("UnderConstruction"), 1);
  EXPECT_EQ(scene.prefs().GetInt("PreConstructionCoins"), 100);
  EXPECT_EQ(scene.credit->pendingCost(), 300);
  EXPECT_TRUE(scene.credit->hasPendingAction());

  // A cancelled window has no controls to press: a hidden confirm button does nothing.
  scene.creditConfirm->Click();
  EXPECT_EQ(scene.coins->Coins, 100);
  EXPECT_EQ(runs, 0);
}

TEST(UICreditManager, SecondOpeningReplacesAmountAndAction) {
  EconomyTestScene scene;
  scene.SetBalance(100);
  std::vector<int> ran;
  scene.credit->ShowCreditWindow(300, [&ran] { ran.push_back(1); });
  scene.credit->ShowCreditWindow(150, [&ran] { ran.push_back(2); });
  EXPECT_EQ(scene.credit->pendingCost(), 150);
  scene.creditConfirm->Click();
  EXPECT_EQ(scene.coins->Coins, -50);
  EXPECT_EQ(ran, std::vector<int>{2});
}

TEST(UICreditManager, ActionStaysStoredAfterConfirmation) {
  EconomyTestScene scene;
  scene.SetBalance(0);
  int runs = 0;
  scene.credit->ShowCreditWindow(10, [&runs] { ++runs; });
  scene.creditConfirm->Click();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(scene.credit->hasPendingAction());
  // Called again without a fresh opening (as a bound control could), it charges and runs again.
  scene.credit->OnCreditConfirm();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(scene.coins->Coins, -20);
}

TEST(UICreditManager, BareAmountTakesTheCreditAndRunsNoEarlierAction) {
  EconomyTestScene scene;
  scene.SetBalance(40);
  int runs = 0;
  // A construction on credit is offered and refused ...
  scene.credit->ShowCreditWindow(300, [&runs] { ++runs; });
  scene.creditCancel->Click();
  // ... then a payment that falls short offers credit for its amount alone.
  scene.coins->SpendCoins(90);
  EXPECT_TRUE(scene.creditWindow->active());
  EXPECT_EQ(scene.credit->pendingCost(), 90);
  EXPECT_EQ(scene.coins->Coins, 40);
  scene.creditConfirm->Click();
  EXPECT_EQ(scene.coins->Coins, -50);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(scene.creditWindow->active());
}

TEST(UICreditManager, ActionMayOpenTheWindowAgain) {
  EconomyTestScene scene;
  scene.SetBalance(0);
  UICreditManager* credit = scene.credit;
  int second = 0;
  // The running action replaces itself; the replacement waits for the next confirmation.
  credit->ShowCreditWindow(5, [credit, &second] { credit->ShowCreditWindow(7, [&second] { ++second; }); });
  scene.creditConfirm->Click();
  EXPECT_TRUE(scene.creditWindow->active());
  EXPECT_EQ(second, 0);
  EXPECT_EQ(scene.coins->Coins, -5);
  scene.creditConfirm->Click();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(scene.coins->Coins, -12);
}

TEST(UICreditManager, WithoutCoinManagerNothingIsGivenAway) {
  EconomyTestScene scene;
  scene.world().Destroy(scene.coins->entity());
  scene.Step();
  int runs = 0;
  scene.credit->ShowCreditWindow(300, [&runs] { ++runs; });
  LogCapture log;
  scene.creditConfirm->Click();
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(scene.creditWindow->active());
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(UICreditManager, SecondWindowRemovesItselfAndEachLoadStartsEmpty) {
  EconomyTestScene scene;
  scene.SetBalance(100);
  Entity& extra = scene.world().Create("SecondCredit");
  extra.Add<UICreditManager>();
  EXPECT_TRUE(extra.destroyed());
  EXPECT_EQ(UICreditManager::Instance(), scene.credit);

  scene.credit->ShowCreditWindow(300, [] {});
  scene.Reload();
  ASSERT_NE(UICreditManager::Instance(), nullptr);
  EXPECT_EQ(UICreditManager::Instance(), scene.credit);
  EXPECT_FALSE(scene.creditWindow->active());
  EXPECT_EQ(scene.credit->pendingCost(), 0);
  EXPECT_FALSE(scene.credit->hasPendingAction());
}

}  // namespace
}  // namespace sky
