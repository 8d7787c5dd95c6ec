/*
 * Plays the game through a stop in the middle of a paid construction and checks what the next
 * start offers: the price back, or the same building again for free. The fixture pays for a
 * building, enters the construction scene and restarts from disk; the tests then answer the window
 * and compare the balance and the stored marks. The helpers run in the order RestartWithBalance,
 * ConfirmFirstType, StopDuringConstruction, since each relies on the scene that the one before
 * leaves. Other tests stop at an unanswered or declined credit, or write the marks by hand for a
 * cell that is already taken.
 */
#include "economy/interrupted_construction_ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/planning_view.h"
#include "city_data/building_data.h"
#include "city_data/paid_construction.h"
#include "economy/economy_rules.h"
#include "platform/core/log.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/back_navigation.h"
#include "platform/ui/ui_builder.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// The whole game: a construction of type 1 on cell 1,1 (8 blocks, 80 citizens, price 139) paid in the
// planning scene, then the application gone (no flush on the way out) while the construction runs, and
// the next start.
class StoppedConstruction : public ::testing::Test {
 protected:
  // EXPECT_TRUE and not ASSERT_TRUE, because a fatal assertion returns from its function and
  // cannot be used in a constructor.
  StoppedConstruction() : game(3) {
    EXPECT_TRUE(game.started());
    game.Step();  // the first start of the game
  }

  // Starts again from what is on disk with the balance that the next planning scene reads.
  void RestartWithBalance(int32_t coins) {
    ASSERT_TRUE(game.game().Restart());
    // Written between the restart and the first step: before the restart it would go to the run
    // that is ending, and after the step the planning scene would already have read its balance.
    Prefs().SetInt("Coins", coins);
    game.Step();
    ASSERT_EQ(game.State()["coins"], coins);
  }
  // Leaves the block count as the window proposes it, which is 8. With 400 coins the price is paid
  // at once; with 100 the credit window opens and the caller has to answer it before going on. A
  // failed ASSERT leaves only this helper, not the test that called it.
  void ConfirmFirstType() {
    ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
    std::string why;
    const auto cell = PlanningView::CellPoint(game.world(), {1, 1}, &why);
    ASSERT_TRUE(cell) << why;
    game.Tap(*cell);
    ASSERT_TRUE(game.Click(SceneNames::kParamsConfirmButton));
  }
  // The first step lets the scene change happen, and 120 more frames put the stop well inside the
  // construction. The step after the restart lets the planning scene open its window.
  void StopDuringConstruction() {
    game.Step();
    ASSERT_EQ(game.State()["scene"], SceneNames::kConstructionScene);
    game.Step(120);
    ASSERT_TRUE(game.game().Restart());
    game.Step();
  }
  // Looked up through the world at each call, so that no reference to a store is kept across a
  // restart.
  PreferenceStore& Prefs() { return game.world().System<StorageSystem>().prefs(); }
  // Flushes pending writes first, so that the copy read from the data directory holds what the
  // running game has saved so far.
  PreferenceStore Disk() {
    game.world().System<StorageSystem>().FlushWrites();
    return PreferenceStore::ReadOnly(game.dataDirectory());
  }

  SceneTestGame game;
};

// 400 coins cover the price, so the restart finds 261 and the marks of the construction. The
// refund brings back exactly the 139 that were taken.
TEST_F(StoppedConstruction, TheNextStartSaysSoAndGivesBackWhatItTookFromTheBalance) {
  RestartWithBalance(400);
  ConfirmFirstType();
  StopDuringConstruction();

  nlohmann::json s = game.State();
  EXPECT_EQ(s["scene"], SceneNames::kPlanningScene);
  ASSERT_EQ(s["windows"][SceneNames::kInterruptedWindow], true);
  // The text counts types from 1: button 0, type index 0, reads as type 1.
  EXPECT_EQ(s["labels"][SceneNames::kInterruptedText],
            "The game stopped before your\ntype 1 building of 8 blocks\nwas finished. Build it again\n"
            "for free, or take back its\nprice.");
  EXPECT_EQ(s["labels"][UiBuilder::CaptionName(SceneNames::kInterruptedRefundButton)], "Take back 139 coins");
  EXPECT_EQ(s["buttons"][SceneNames::kInterruptedRebuildButton]["shown"], true);
  EXPECT_EQ(s["coins"], 400 - 139) << "nothing moves before the player chooses";
  EXPECT_TRUE(Disk().HasKey("UnderConstruction"));

  LogCapture log;
  ASSERT_TRUE(game.Click(SceneNames::kInterruptedRefundButton));
  s = game.State();
  EXPECT_EQ(s["windows"][SceneNames::kInterruptedWindow], false);
  EXPECT_EQ(s["coins"], 400);
  EXPECT_TRUE(log.ContainsInfo("Возвращено 139 монет"));
  // The coins and the removal of the marks must both have reached the disk. A mark left behind
  // could bring the window, and a second refund, at the next start, which the restart below
  // checks.
  const PreferenceStore disk = Disk();
  EXPECT_EQ(disk.GetInt("Coins"), 400);
  for (const char* key : {"UnderConstruction", "PreConstructionCoins", "ConstructionPaid", "ConstructionType",
                          "ConstructionCellX", "ConstructionCellZ", "ConstructionBlocks"})
    EXPECT_FALSE(disk.HasKey(key)) << key;

  ASSERT_TRUE(game.game().Restart());
  game.Step();
  EXPECT_EQ(game.State()["windows"][SceneNames::kInterruptedWindow], false) << "asked once";
  EXPECT_EQ(game.State()["coins"], 400);
}

// 100 coins are 39 short, so the credit is accepted and the balance goes to -39. The rebuild takes
// no second price, and its mark stays until the result is confirmed.
TEST_F(StoppedConstruction, BuiltAgainItCostsNothingMoreAndItsBuildingPaysItsCoins) {
  RestartWithBalance(100);
  ConfirmFirstType();
  ASSERT_TRUE(game.Click(SceneNames::kCreditConfirmButton));
  StopDuringConstruction();
  ASSERT_EQ(game.State()["windows"][SceneNames::kInterruptedWindow], true);
  EXPECT_EQ(game.State()["coins"], 100 - 139);

  ASSERT_TRUE(game.Click(SceneNames::kInterruptedRebuildButton));
  game.Step();
  nlohmann::json s = game.State();
  ASSERT_EQ(s["scene"], SceneNames::kConstructionScene);
  // Type, cell and block count all come back from the stored marks, as the player passes through
  // no planning window this time.
  EXPECT_EQ(s["pending"]["selectedBuildingTypeIndex"], 0);
  EXPECT_EQ(s["pending"]["selectedGridX"], 1);
  EXPECT_EQ(s["pending"]["selectedGridY"], 1);
  EXPECT_EQ(s["pending"]["blockCount"], 8);
  EXPECT_EQ(s["construction"]["totalBlocks"], 8);
  EXPECT_EQ(s["prefs"]["Coins"], 100 - 139) << "no new price";
  EXPECT_EQ(s["prefs"]["UnderConstruction"], 1) << "still the same paid construction";

  ASSERT_TRUE(game.PlayToResultWindow(120.0));
  ASSERT_TRUE(game.Click(SceneNames::kResultConfirmButton));
  game.Step();
  s = game.State();
  ASSERT_EQ(s["scene"], SceneNames::kPlanningScene);
  ASSERT_EQ(s["records"].size(), 1u);
  // The bonus depends on how many citizens the finished building got, so it is worked out from the
  // stored record. With all 80 it would be 138, and the balance -39 + 138 = 99.
  const int32_t bonus = EconomyRules::ConfirmationCoins(s["records"][0]["actualPopulation"].get<int32_t>());
  // And the income of the time since the last update, as after any construction.
  EXPECT_GE(s["prefs"]["Coins"].get<int32_t>(), 100 - 139 + bonus);
  // 80 citizens of this type at quality 100 earn 8 coins a minute, so the 5 coins of slack stand
  // for less than 40 seconds of income.
  EXPECT_LE(s["prefs"]["Coins"].get<int32_t>(), 100 - 139 + bonus + 5);
  EXPECT_FALSE(s["prefs"].contains("UnderConstruction"));
  EXPECT_EQ(s["windows"][SceneNames::kInterruptedWindow], false);
}

// The credit window is open while the city earns, and the game ends before the player answers: no
// credit was taken, so there is nothing to give back and every coin earned stays.
TEST_F(StoppedConstruction, ACreditWindowLeftUnansweredMarksNothingAndKeepsEveryCoinEarned) {
  // Stands on cell 3,3, clear of cell 1,1 where ConfirmFirstType builds.
  auto record = std::make_shared<PlacedBuildingRecord>();
  record->gridX = 3;
  record->gridZ = 3;
  record->blockCount = 100;
  record->quality = 100;
  record->expectedPopulation = 1000;
  record->actualPopulation = 1000;  // a coin and two thirds a second
  BuildingData::Instance()->AddBuilding(record, 0);
  RestartWithBalance(100);
  ConfirmFirstType();
  ASSERT_EQ(game.State()["windows"][SceneNames::kCreditWindow], true);
  EXPECT_FALSE(Prefs().HasKey("UnderConstruction"));
  game.StepSeconds(60.0);
  const int32_t earned = game.State()["coins"].get<int32_t>() - 100;
  // 60 seconds at that rate bring about 100 coins; asking for 90 leaves a margin for fractions and
  // for the moment at which income is credited.
  EXPECT_GE(earned, 90);
  ASSERT_TRUE(game.game().Restart());
  game.Step();
  const nlohmann::json s = game.State();
  EXPECT_EQ(s["windows"][SceneNames::kInterruptedWindow], false);
  // A lower bound only, since the city may go on earning around the restart. Falling back to the
  // 100 coins from before the window opened would fail here.
  EXPECT_GE(s["coins"].get<int32_t>(), 100 + earned);
  EXPECT_FALSE(s["prefs"].contains("UnderConstruction"));
  EXPECT_FALSE(s["prefs"].contains("PreConstructionCoins"));
}

// Declining the credit marks nothing either.
TEST_F(StoppedConstruction, ADeclinedCreditMarksNothing) {
  RestartWithBalance(100);
  ConfirmFirstType();
  ASSERT_TRUE(game.Click(SceneNames::kCreditCancelButton));
  // Comparing the complete key lists also catches a key that stands only in memory or only on
  // disk.
  EXPECT_EQ(Disk().Keys(), Prefs().Keys());
  EXPECT_FALSE(Disk().HasKey("UnderConstruction"));
  EXPECT_FALSE(Disk().HasKey("ConstructionPaid"));
}

// Back has to act like the refund button and not merely close the window: a plain close would
// leave 261 coins instead of 400.
TEST_F(StoppedConstruction, TheBackKeyTakesTheCoinsBack) {
  RestartWithBalance(400);
  ConfirmFirstType();
  StopDuringConstruction();
  ASSERT_EQ(game.State()["windows"][SceneNames::kInterruptedWindow], true);
  EXPECT_TRUE(game.world().System<BackNavigation>().Back());
  game.Step();
  EXPECT_EQ(game.State()["windows"][SceneNames::kInterruptedWindow], false);
  EXPECT_EQ(game.State()["coins"], 400);
}

// The marks name a cell where another building stands now (a city brought in by hand, say): it cannot
// be built there again, so only the coins are offered.
TEST_F(StoppedConstruction, OnASiteThatIsTakenOnlyTheCoinsAreOffered) {
  auto record = std::make_shared<PlacedBuildingRecord>();
  record->buildingTypeIndex = 1;
  record->gridX = 1;
  record->gridZ = 1;
  record->blockCount = 8;
  record->quality = 100;
  record->expectedPopulation = 80;
  record->actualPopulation = 80;
  BuildingData::Instance()->AddBuilding(record, 0);
  // The marks of a purchase, written without making one. The balance before it, 300, is not what
  // the refund restores: the check below expects 139 on top of the current balance.
  PaidConstruction paid;
  paid.type = 0;
  paid.gridX = 1;
  paid.gridZ = 1;
  paid.blocks = 8;
  paid.paid = 139;
  paid.balanceBefore = 300;
  paid.Mark(Prefs());
  Prefs().SetInt("CurrentStage", 1);
  // Saved explicitly, because the restart does not flush on the way out and the next start sees
  // only what is on disk.
  Prefs().Save();
  ASSERT_TRUE(game.game().Restart());
  game.Step();
  const nlohmann::json s = game.State();
  ASSERT_EQ(s["windows"][SceneNames::kInterruptedWindow], true);
  EXPECT_EQ(s["buttons"][SceneNames::kInterruptedRebuildButton]["shown"], false);
  EXPECT_NE(s["labels"][SceneNames::kInterruptedText].get<std::string>().find("taken now"),
            std::string::npos);
  // Read from the running game and not fixed, because the building that stands on the cell may
  // have earned coins by now.
  const int32_t before = s["coins"].get<int32_t>();
  ASSERT_TRUE(game.Click(SceneNames::kInterruptedRefundButton));
  EXPECT_EQ(game.State()["coins"], before + 139);
}

}  // namespace
}  // namespace sky
