/*
 * Exercises the window where a player sets the block count of a new building, sees what it costs
 * and yields, and confirms it. A count typed, stepped or read from the preferences is brought
 * between a floor that grows with the city and a cap set by the price, and the labels follow that
 * count. Confirming pays or waits for the credit window; only then are the purchase and its marks
 * written to disk, and the construction scene loads at the next Step(). Most checks read the disk
 * as well as the live scene, because a later start relies on what was written.
 */
#include "planning/building_parameters_ui.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "planning/planning_ui_test_scene.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/event_system.h"

namespace sky {
namespace {

using testing::PlanningUiTestScene;

struct Building {
  int32_t blocks;
  int32_t quality;
};

std::vector<Building> Many(int count, Building b) {
  return std::vector<Building>(static_cast<size_t>(count), b);
}

TEST(BuildingParametersUI, WindowIsHiddenAfterSetUpAndFirstRunProposesEightBlocks) {
  PlanningUiTestScene scene;
  EXPECT_FALSE(scene.parametersWindow->active());
  EXPECT_EQ(scene.blocksInput->text(), "8");
  // Proposing the floor must not store it: the key appears only with a confirmed construction.
  EXPECT_FALSE(scene.prefs().HasKey("LastBlocks"));

  scene.ChooseAndPick(0, 1, 2);
  EXPECT_TRUE(scene.parametersWindow->active());
  EXPECT_EQ(scene.blocksInput->text(), "8");
  EXPECT_EQ(scene.populationText->text(), "80");
  EXPECT_EQ(scene.priceText->text(), "Price: 139");
  EXPECT_EQ(scene.profitText->text(), "8.0 / min");
}

TEST(BuildingParametersUI, BlockFloorFollowsTheCity) {
  struct Case {
    const char* city;
    std::vector<Building> buildings;
    const char* floor;
  };
  // The floor depends on the number of buildings as well as on their weighted blocks: 63 weighted
  // blocks give 9 in one building but 12 in three. The pairs 63 and 64 sit on both sides of a
  // step, so a rounding change in the weighting shows up here.
  const std::vector<Case> cases = {
      {"no buildings", {}, "8"},
      {"one of 10 blocks at 100%", {{10, 100}}, "9"},
      {"one of 63 blocks at 100%", {{63, 100}}, "9"},
      {"one of 64 blocks at 100%", {{64, 100}}, "10"},
      {"three of 10 blocks at 100%", Many(3, {10, 100}), "12"},
      {"ten of 30 blocks at 100%", Many(10, {30, 100}), "26"},
      // Quality weighs the blocks: 128 blocks at 50% count as 64.
      {"one of 128 blocks at 50%", {{128, 50}}, "10"},
      // Each building's weighted blocks are rounded down on their own: 3 x 21.9 count as 63, not 65.7.
      {"three of 73 blocks at 30%", Many(3, {73, 30}), "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.city);
    PlanningUiTestScene scene;
    int32_t x = 0;
    // Each building gets a column of its own, so no two share a cell.
    for (const Building& b : c.buildings) scene.AddBuilding(0, x++, 3, b.blocks, b.quality, 100);
    scene.parameters->Show(0);
    EXPECT_EQ(scene.blocksInput->text(), c.floor);
  }
}

// Blocks times quality exceeds an int32 for both records, and adding up the weighted blocks does
// so again. An overflow would show as a small or negative floor, hence the check for a large one;
// the field must show the same number.
TEST(BuildingParametersUI, FloorOfADamagedCityDoesNotOverflow) {
  PlanningUiTestScene scene;
  scene.AddBuilding(0, 0, 0, INT32_MAX, 100, 10);
  scene.AddBuilding(0, 1, 0, INT32_MAX, INT32_MAX, 10);
  scene.parameters->Show(0);
  EXPECT_GT(scene.parameters->blocks, 1000000);
  EXPECT_EQ(scene.blocksInput->text(), std::to_string(scene.parameters->blocks));
}

// The proposal is the larger of the stored count and the floor. With a stored 20, the empty city's
// floor of 8 changes nothing, while ten buildings of 30 blocks raise the floor to 26 and win.
TEST(BuildingParametersUI, OpensAtTheLastCountUnlessTheFloorRoseAboveIt) {
  PlanningUiTestScene scene;
  scene.prefs().SetInt("LastBlocks", 20);
  scene.Reload();
  EXPECT_EQ(scene.blocksInput->text(), "20");

  for (int x = 0; x < 10; ++x) scene.AddBuilding(0, x % 4, x / 4, 30, 100, 300);  // floor 26
  scene.Reload();
  EXPECT_EQ(scene.blocksInput->text(), "26");
}

TEST(BuildingParametersUI, TextThatIsNoCountBetweenFloorAndCapShowsTheNearestOne) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  // Text counts as a number only when all of it is one that fits an int32: "12x" gives the floor,
  // not 12, and 2147483648 gives the floor too, while 2147483647 is still a number and is cut to
  // the cap.
  const Case cases[] = {
      {"3", "8"},
      {"", "8"},
      {"abc", "8"},
      {"-20", "8"},
      {"1e3", "8"},
      {"12x", "8"},
      {"2147483648", "8"},
      {"99999999999999999999999999", "8"},
      {"12", "12"},
      {"008", "8"},
      {"123985028", "123985028"},  // the cap
      {"123985029", "123985028"},
      {"2147483647", "123985028"},
  };
  PlanningUiTestScene scene;
  scene.ChooseAndPick(0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Starts each case from a valid 15. Otherwise the many cases that expect 8 would pass on the 8
    // left by the case before, even if the new text were ignored.
    scene.TypeBlocks("15");
    scene.TypeBlocks(c.typed);
    EXPECT_EQ(scene.blocksInput->text(), c.shown);
    EXPECT_EQ(std::to_string(scene.parameters->blocks), c.shown);
    // The labels always belong to the count shown.
    EXPECT_EQ(scene.populationText->text(), std::to_string(scene.parameters->expectedPopulation));
    EXPECT_EQ(scene.priceText->text(), "Price: " + std::to_string(scene.parameters->price));
  }
}

TEST(BuildingParametersUI, CountStopsWhereThePriceStillFits) {
  PlanningUiTestScene scene;
  scene.ChooseAndPick(1, 0, 0);
  scene.TypeBlocks("2147483647");
  // The largest count whose price fits an int32, written back like the floor.
  EXPECT_EQ(scene.blocksInput->text(), "123985028");
  EXPECT_EQ(scene.populationText->text(), "1239850240");
  // Only 127 below the largest int32, so the price shows that the cap follows from the price and
  // not from the population, which still has room.
  EXPECT_EQ(scene.priceText->text(), "Price: 2147483520");
  const std::string profit = scene.profitText->text();
  EXPECT_NE(profit[0], '-');
  EXPECT_EQ(profit.substr(profit.size() - 6), " / min");

  // Adding INT32_MAX to a count already at the cap must not wrap around, and subtracting far more
  // than the count must stop at the floor.
  scene.parameters->AdjustInput(TargetType::Blocks, INT32_MAX);
  EXPECT_EQ(scene.blocksInput->text(), "123985028");
  scene.parameters->AdjustInput(TargetType::Blocks, INT32_MIN);
  EXPECT_EQ(scene.blocksInput->text(), "8");

  // The credit for the largest building leaves a debt the balance can hold, and the count is kept.
  scene.TypeBlocks("999999999");
  scene.confirmButton->Click();
  scene.creditConfirm->Click();
  // The scene starts with 500 coins, so the debt is 2147483020, still within an int32.
  EXPECT_EQ(scene.coins->Coins, 500 - 2147483520);
  EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("LastBlocks"), 123985028);
}

// A stored count is limited like a typed one. Taken as it stands, it would give a price that no
// int32 holds.
TEST(BuildingParametersUI, StoredCountAboveTheCapProposesTheCap) {
  PlanningUiTestScene scene;
  scene.prefs().SetInt("LastBlocks", 2147483647);
  scene.Reload();
  EXPECT_EQ(scene.blocksInput->text(), "123985028");
  scene.ChooseAndPick(0, 0, 0);
  EXPECT_EQ(scene.priceText->text(), "Price: 2147483520");
}

TEST(BuildingParametersUI, FieldKeepsWhatIsTypedUntilTheEditEnds) {
  struct Case {
    const char* what;
    void (*end)(PlanningUiTestScene&);
    const char* shown;
  };
  // Each row ends the edit by another route. All of them must settle the field, since the player
  // may confirm without leaving it first.
  const Case cases[] = {
      {"the enter key", [](PlanningUiTestScene& s) { s.world().System<EventSystem>().SetFocus(nullptr); },
       "20"},
      {"a press beside the window",
       [](PlanningUiTestScene& s) {
         s.TapAt({540.0f, 1800.0f});
       },
       "20"},
      {"the confirm button", [](PlanningUiTestScene& s) { s.confirmButton->Click(); }, "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanningUiTestScene scene;
    scene.SetBalance(1000);
    scene.ChooseAndPick(0, 0, 0);  // a first start: the floor is 8
    scene.StartTyping();
    EventSystem& events = scene.world().System<EventSystem>();
    events.TypeText("2");
    // "2" stays while the player goes on typing; the labels show the floor it stands for.
    EXPECT_EQ(scene.blocksInput->text(), "2");
    // While typing, the field and the count may differ: "2" is below the floor, so the count is
    // already 8 although the text is left alone. Writing 8 back at this point would turn the next
    // digit into "80" instead of "20".
    EXPECT_EQ(scene.parameters->blocks, 8);
    EXPECT_EQ(scene.populationText->text(), "80");
    EXPECT_EQ(scene.priceText->text(), "Price: 139");
    events.TypeText("0");
    EXPECT_EQ(scene.blocksInput->text(), "20");
    EXPECT_EQ(scene.populationText->text(), "200");
    EXPECT_EQ(scene.priceText->text(), "Price: 346");
    c.end(scene);
    EXPECT_EQ(scene.blocksInput->text(), c.shown);
  }
}

TEST(BuildingParametersUI, CountBelowTheFloorIsWrittenBackWhenTheEditEnds) {
  PlanningUiTestScene scene;
  scene.SetBalance(1000);
  scene.ChooseAndPick(0, 0, 0);
  scene.StartTyping();
  scene.world().System<EventSystem>().TypeText("3");
  EXPECT_EQ(scene.blocksInput->text(), "3");
  EXPECT_EQ(scene.populationText->text(), "80");
  // Confirm builds the count shown in the labels, and the field says so.
  scene.confirmButton->Click();
  EXPECT_EQ(scene.blocksInput->text(), "8");
  EXPECT_EQ(scene.data->blockCount, 8);
  EXPECT_EQ(scene.coins->Coins, 1000 - 139);
}

// Closing has to end the edit too. A leftover "1" would otherwise stand in the field at the next
// opening, beside labels that belong to 8 blocks.
TEST(BuildingParametersUI, ClosingTheWindowMidEditLeavesTheFieldSettled) {
  PlanningUiTestScene scene;
  scene.ChooseAndPick(0, 0, 0);
  scene.StartTyping();
  scene.world().System<EventSystem>().TypeText("1");
  scene.closeButton->Click();
  scene.ChooseAndPick(1, 1, 1);
  EXPECT_EQ(scene.blocksInput->text(), "8");
  EXPECT_EQ(scene.populationText->text(), "80");
}

TEST(BuildingParametersUI, LabelsShowPopulationPriceAndIncomeOfTheType) {
  struct Case {
    int type;
    const char* blocks;
    const char *population, *price, *profit;
  };
  // Population is ten a block and the price depends on the count alone: 8 blocks cost 139 in type
  // 0 and in type 2. Only the income grows with the type, by blocks * (type + 1) a minute, so 13
  // blocks of type 8 bring 13 * 9 = 117.
  const Case cases[] = {
      {0, "8", "80", "Price: 139", "8.0 / min"},     {2, "8", "80", "Price: 139", "24.0 / min"},
      {0, "10", "100", "Price: 173", "10.0 / min"},  {1, "25", "250", "Price: 433", "50.0 / min"},
      {8, "13", "130", "Price: 225", "117.0 / min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profit);
    PlanningUiTestScene scene;
    scene.parameters->Show(c.type);
    scene.TypeBlocks(c.blocks);
    EXPECT_EQ(scene.populationText->text(), c.population);
    EXPECT_EQ(scene.priceText->text(), c.price);
    EXPECT_EQ(scene.profitText->text(), c.profit);
  }
}

TEST(BuildingParametersUI, TheCoinsLabelShowsThePlainBalanceWhileTheWindowIsOpen) {
  PlanningUiTestScene scene;
  scene.SetBalance(1234);
  scene.coins->UpdateUI();
  scene.parameters->Show(0);
  EXPECT_EQ(scene.coinsText->text(), "1234");
}

// A count that would take long to build says so: a block takes about 3.5 s.
TEST(BuildingParametersUI, ALargeCountSaysHowLongItTakes) {
  struct Case {
    int32_t blocks;
    const char* line;
  };
  // At 3.5 s a block, 51 blocks take 178.5 s and stay silent, while 52 take 182 s and reach the
  // three-minute limit. Minutes round to the nearest, so 350 s becomes 6. Hours drop the
  // remainder: 3000 blocks take 175 minutes and show as 2 hours. The last row checks that the
  // product does not overflow.
  const Case cases[] = {
      {8, ""},
      {51, ""},  // just under three minutes
      {52, "This takes about 3 minutes to build"},
      {100, "This takes about 6 minutes to build"},
      {2000, "This takes about 117 minutes to build"},
      {3000, "This takes about 2 hours to build"},
      {INT32_MAX, "This takes about 2087831 hours to build"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildingParametersUI::DurationLine(c.blocks), c.line) << c.blocks;
}

TEST(BuildingParametersUI, ConfirmWithExactlyThePricePaysAndLoadsTheConstruction) {
  PlanningUiTestScene scene;
  // Exactly the price of 8 blocks: a balance that ends at 0 counts as enough, so no credit is
  // asked for.
  scene.SetBalance(139);
  scene.ChooseAndPick(1, 2, 3);
  scene.confirmButton->Click();

  EXPECT_EQ(scene.coins->Coins, 0);
  EXPECT_EQ(scene.data->selectedBuildingTypeIndex, 1);
  EXPECT_EQ(scene.data->selectedGridX, 2);
  EXPECT_EQ(scene.data->selectedGridY, 3);
  EXPECT_EQ(scene.data->blockCount, 8);
  EXPECT_EQ(scene.data->expectedPopulation, 80);
  EXPECT_EQ(scene.data->pendingCost, 139);
  const PreferenceStore disk = scene.city.PrefsOnDisk();
  EXPECT_EQ(disk.GetInt("Coins", -1), 0);
  // The paid construction is marked in the write that pays it: what it took and what it builds.
  EXPECT_EQ(disk.GetInt("UnderConstruction", -1), 1);
  EXPECT_EQ(disk.GetInt("PreConstructionCoins", -1), 139);
  EXPECT_EQ(disk.GetInt("ConstructionPaid", -1), 139);
  EXPECT_EQ(disk.GetInt("ConstructionType", -1), 1);
  EXPECT_EQ(disk.GetInt("ConstructionCellX", -1), 2);
  EXPECT_EQ(disk.GetInt("ConstructionCellZ", -1), 3);
  EXPECT_EQ(disk.GetInt("ConstructionBlocks", -1), 8);
  EXPECT_EQ(disk.GetInt("LastBlocks", -1), 8);
  EXPECT_EQ(disk.GetInt("ConstructionCount", -1), 1);

  // Confirming only requests the scene change. The load happens at the next Step(), which leaves a
  // moment in which the old window still takes clicks.
  EXPECT_FALSE(scene.InConstructionScene());
  scene.Step();
  EXPECT_TRUE(scene.InConstructionScene());
}

TEST(BuildingParametersUI, ConfirmWithoutEnoughCoinsWaitsForTheCreditAndMarksItAsItIsTaken) {
  PlanningUiTestScene scene;
  scene.SetBalance(100);
  scene.ChooseAndPick(0, 1, 1);
  scene.TypeBlocks("10");  // price 173
  scene.confirmButton->Click();

  // Nothing is bought yet, so nothing is marked: a window left open marks no refund.
  PreferenceStore disk = scene.city.PrefsOnDisk();
  EXPECT_FALSE(disk.HasKey("UnderConstruction"));
  EXPECT_FALSE(disk.HasKey("PreConstructionCoins"));
  EXPECT_TRUE(scene.creditWindow->active());
  EXPECT_EQ(scene.credit->pendingCost(), 173);
  EXPECT_EQ(scene.coins->Coins, 100);

  // Declining leaves the window open, the coins as they were and nothing marked.
  scene.creditCancel->Click();
  scene.Step();
  EXPECT_FALSE(scene.InConstructionScene());
  EXPECT_TRUE(scene.parametersWindow->active());
  EXPECT_EQ(scene.coins->Coins, 100);
  // Read again, because the store above shows the disk as it was before the credit was declined.
  disk = scene.city.PrefsOnDisk();
  EXPECT_FALSE(disk.HasKey("UnderConstruction"));
  EXPECT_FALSE(disk.HasKey("PreConstructionCoins"));
  EXPECT_FALSE(disk.HasKey("ConstructionCount"));

  // Confirming again after a refusal asks anew. The credit covers the full 173, so 100 coins end
  // at -73, and the stored balance before the purchase is 100.
  scene.confirmButton->Click();
  scene.creditConfirm->Click();
  EXPECT_EQ(scene.coins->Coins, -73);
  EXPECT_EQ(scene.data->blockCount, 10);
  EXPECT_EQ(scene.data->pendingCost, 173);
  disk = scene.city.PrefsOnDisk();
  EXPECT_EQ(disk.GetInt("ConstructionCount", -1), 1);
  EXPECT_EQ(disk.GetInt("LastBlocks", -1), 10);
  EXPECT_EQ(disk.GetInt("UnderConstruction", -1), 1);
  EXPECT_EQ(disk.GetInt("PreConstructionCoins", -1), 100);
  EXPECT_EQ(disk.GetInt("ConstructionPaid", -1), 173);
  EXPECT_EQ(disk.GetInt("ConstructionBlocks", -1), 10);
  scene.Step();
  EXPECT_TRUE(scene.InConstructionScene());
}

// A refund at the next start relies on the marks on disk. If the declined credit had left its
// marks behind, that start could set back a balance the player has earned since.
TEST(BuildingParametersUI, DeclinedCreditLeavesNothingForALaterStartToRefund) {
  PlanningUiTestScene scene;
  scene.SetBalance(100);
  scene.ChooseAndPick(0, 1, 1);
  scene.TypeBlocks("10");  // price 173
  scene.confirmButton->Click();
  scene.creditCancel->Click();
  // Coins earned after that, then a construction paid from them and left half-way.
  scene.SetBalance(32563);
  // The window stayed open after the refusal with its 10 blocks, so this confirms the same
  // building for 173, now paid from the balance.
  scene.confirmButton->Click();
  ASSERT_EQ(scene.coins->Coins, 32563 - 173);
  scene.Step();
  ASSERT_TRUE(scene.InConstructionScene());

  // The next start keeps the balance: no refund of the declined credit, none of the paid one.
  LogCapture log;
  scene.city.Restart();
  // The restarted world needs its own BuildingData before the Step(), as the old one went with the
  // old world.
  scene.city.world().Create("CityData").Add<BuildingData>();
  scene.city.Step();
  EXPECT_EQ(scene.city.prefs().GetInt("Coins"), 32563 - 173);
  // The word is Russian for "returned". Looking for it in the log catches a refund even if the
  // balance happened to come out the same.
  EXPECT_FALSE(log.ContainsInfo("Возвращено"));
}

// The purchase is fixed at the moment of confirming. Type, cell and count all change under the
// credit window here, and accepting must still build type 1 at (2, 1) with 8 blocks for 139.
TEST(BuildingParametersUI, CreditBuysExactlyWhatWasConfirmed) {
  PlanningUiTestScene scene;
  scene.SetBalance(0);
  scene.ChooseAndPick(1, 2, 1);
  scene.confirmButton->Click();
  ASSERT_TRUE(scene.creditWindow->active());

  // While the credit window is open the window and the site change under it.
  scene.plusButton->Click();
  scene.typeButtons[0]->Click();
  scene.data->selectedGridX = 3;
  scene.data->selectedGridY = 3;

  scene.creditConfirm->Click();
  EXPECT_EQ(scene.coins->Coins, -139);
  EXPECT_EQ(scene.data->selectedBuildingTypeIndex, 1);
  EXPECT_EQ(scene.data->selectedGridX, 2);
  EXPECT_EQ(scene.data->selectedGridY, 1);
  EXPECT_EQ(scene.data->blockCount, 8);
  EXPECT_EQ(scene.data->expectedPopulation, 80);
  EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("LastBlocks", -1), 8);
}

// The window remembers the type it was opened with. Taking it from the shared data would pass on
// -1, the value for no choice, to the construction.
TEST(BuildingParametersUI, ConstructionKeepsTheWindowsTypeWhenTheChoiceWasDroppedMeanwhile) {
  PlanningUiTestScene scene;
  scene.SetBalance(1000);
  scene.ChooseAndPick(1, 0, 0);
  scene.typeButtons[1]->Click();  // a second click drops the choice while the window is open
  ASSERT_EQ(scene.data->selectedBuildingTypeIndex, -1);
  scene.confirmButton->Click();
  EXPECT_EQ(scene.data->selectedBuildingTypeIndex, 1);
}

// Between the first click and the scene change the button still works, so the window itself must
// ignore the second click. Otherwise the price would be taken twice and the construction counted
// twice.
TEST(BuildingParametersUI, SecondConfirmBeforeTheSceneChangesPaysNothing) {
  PlanningUiTestScene scene;
  scene.SetBalance(1000);
  scene.ChooseAndPick(0, 0, 0);
  scene.confirmButton->Click();
  scene.confirmButton->Click();
  EXPECT_EQ(scene.coins->Coins, 1000 - 139);
  EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("ConstructionCount", -1), 1);
}

TEST(BuildingParametersUI, CloseMenuHidesTheWindowAndDropsTheChoiceButKeepsTheSite) {
  PlanningUiTestScene scene;
  scene.ChooseAndPick(1, 2, 3);
  scene.closeButton->Click();
  EXPECT_FALSE(scene.parametersWindow->active());
  EXPECT_EQ(scene.data->selectedBuildingTypeIndex, -1);
  EXPECT_FALSE(scene.grid->selectionActive);
  EXPECT_EQ(scene.typeButtons[1]->color(), PlanningUiTestScene::ButtonColor(1));
  EXPECT_EQ(scene.data->selectedGridX, 2);
  EXPECT_EQ(scene.data->selectedGridY, 3);
  // Closing costs nothing: the 500 coins are those the scene starts with.
  EXPECT_EQ(scene.coins->Coins, 500);
}

TEST(BuildingParametersUI, CountSurvivesReopeningInTheSameScene) {
  PlanningUiTestScene scene;
  scene.ChooseAndPick(0, 0, 0);
  scene.TypeBlocks("17");
  scene.closeButton->Click();
  scene.ChooseAndPick(1, 1, 1);
  EXPECT_EQ(scene.blocksInput->text(), "17");
  EXPECT_EQ(scene.profitText->text(), "34.0 / min");
}

// The interstitial falls on construction c when c is a multiple of d, d drawn from 7 and 8.
TEST(BuildingParametersUI, InterstitialShowsOnMultiplesOfTheDrawnSevenOrEight) {
  PlanningUiTestScene scene(
      PlanningUiTestScene::Options{.withParametersWindow = true, .withInterstitial = true});
  MobileAds& ads = scene.world().System<MobileAds>();
  // The list covers each kind of count: 7 and 8 depend on the draw, 9 to 13 and 15 are multiples
  // of neither, 56 and 112 of both. The eight repeats of 7 and of 8 give both draws a chance to
  // turn up.
  const std::vector<int32_t> constructions = {7, 7, 7, 7, 7,  7,  7,  7,  8,  8,  8,  8,  8,
                                              8, 8, 8, 9, 10, 11, 12, 13, 15, 56, 56, 56, 112};
  int shownOnSeven = 0, shownOnEight = 0;
  for (const int32_t c : constructions) {
    SCOPED_TRACE(c);
    // Loading takes some steps, so the loop waits for it, but at most ten so that a failed load
    // ends in the assertion below and not in an endless wait.
    for (int i = 0; i < 10 && !InterstitialAds::Instance()->loaded(); ++i) scene.Step();
    ASSERT_TRUE(InterstitialAds::Instance()->loaded());
    // One less than the wanted number, because confirming raises the count before it is tested
    // against the divisor.
    scene.prefs().SetInt("ConstructionCount", c - 1);
    scene.SetBalance(1000);
    scene.ChooseAndPick(0, 0, 0);

    // A copy of the generator, so drawing from it leaves the world's own sequence untouched. It
    // must be taken right before the click: a draw made in between would give another divisor than
    // the confirmation gets.
    Random probe = scene.world().random();  // the draw the confirmation is about to take
    const int32_t d = probe.Range(7, 9);
    const int32_t before = ads.interstitialsShown();
    scene.confirmButton->Click();
    const bool shown = ads.interstitialsShown() == before + 1;
    EXPECT_EQ(shown, c % d == 0) << "d = " << d;
    if (c == 56 || c == 112) {
      EXPECT_TRUE(shown);
    }
    if (c > 8 && c < 14) {
      EXPECT_FALSE(shown);
    }
    shownOnSeven += c == 7 && shown;
    shownOnEight += c == 8 && shown;
    EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("ConstructionCount", -1), c);

    scene.Step();
    EXPECT_TRUE(scene.InConstructionScene());  // the load does not wait for the advertisement
    // The advertisement is closed and the scene reloaded so that the next round starts from the
    // planning window again.
    ads.CloseOverlay();
    scene.Reload();
  }
  // Both draws turned up for the 7th and the 8th.
  EXPECT_GT(shownOnSeven, 0);
  // Fewer than all eight means that the other divisor was drawn at least once, just as more than
  // none means that 7 was.
  EXPECT_LT(shownOnSeven, 8);
  EXPECT_GT(shownOnEight, 0);
  EXPECT_LT(shownOnEight, 8);
}

// 56 is due for an advertisement whichever divisor is drawn, so this reaches the case where one
// should show and none exists. The count must still be stored and the scene must still load.
TEST(BuildingParametersUI, WithoutALoadedInterstitialTheCountStillAdvances) {
  PlanningUiTestScene scene;
  ASSERT_EQ(InterstitialAds::Instance(), nullptr);
  scene.prefs().SetInt("ConstructionCount", 55);
  scene.ChooseAndPick(0, 0, 0);
  scene.confirmButton->Click();
  EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("ConstructionCount", -1), 56);
  scene.Step();
  EXPECT_TRUE(scene.InConstructionScene());
}

}  // namespace
}  // namespace sky
