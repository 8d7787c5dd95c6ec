/*
 * Drives the info window of a placed building and its demolition through the same buttons a player
 * uses. ShowInfo fills the labels, the delete button opens a confirmation with the cost, and
 * confirming either pays from the balance or hands the cost to the credit window, whose answer
 * decides whether the building goes. The tests compare the results in several places that must
 * agree: the record list, the models in the scene, the coins and the files on disk. Models need
 * one more Step() before they are gone, while records and coins change at once.
 */
#include "planning/building_info_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>

#include "planning/planning_ui_test_scene.h"
#include "platform/storage/scratch_directory.h"

namespace sky {
namespace {

using testing::PlanningUiTestScene;
using testing::ReadText;

// Looks for the same record object by pointer, so another building with equal values does not
// count as found.
bool InCity(const PlanningUiTestScene& scene, const PlacedBuildingRecordPtr& record) {
  const auto& list = scene.data->placedBuildings;
  return std::find(list.begin(), list.end(), record) != list.end();
}

size_t RecordsInFile(PlanningUiTestScene& scene) {
  return nlohmann::json::parse(ReadText(scene.city.SaveFile())).at("list").size();
}

TEST(BuildingInfoUI, BothPanelsAreHiddenAfterSetUp) {
  PlanningUiTestScene scene;
  EXPECT_FALSE(scene.infoWindow->active());
  EXPECT_FALSE(scene.deleteConfirmation->active());
  EXPECT_EQ(scene.info->currentRecord(), nullptr);
}

TEST(BuildingInfoUI, ShowInfoFillsTheLabelsWithTheTypeCountedFromOne) {
  struct Case {
    int32_t type, quality, population, blocks;
    const char *typeText, *qualityText, *populationText, *profitText;
  };
  // Capacity is ten citizens a block. The profit is population / 10, times the quality as a
  // fraction, times the type counted from one: 72 citizens at 90% in type 1 give 7.2 * 0.9 * 2 =
  // 12.96, shown as 13.0. The last row, with 1234 citizens, gives 123.4 * 0.77 * 3 = 285.05, shown
  // as 285.1, so the result is rounded only for display.
  const Case cases[] = {
      {0, 100, 80, 8, "Type: 1", "Quality: 100%", "Citizens: 80 / 80", "8.0 / min"},
      {0, 50, 80, 8, "Type: 1", "Quality: 50%", "Citizens: 80 / 80", "4.0 / min"},
      {1, 90, 72, 8, "Type: 2", "Quality: 90%", "Citizens: 72 / 80", "13.0 / min"},
      {8, 0, 0, 13, "Type: 9", "Quality: 0%", "Citizens: 0 / 130", "0.0 / min"},
      {2, 77, 1234, 150, "Type: 3", "Quality: 77%", "Citizens: 1234 / 1500", "285.1 / min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profitText);
    PlanningUiTestScene scene;
    PlacedBuildingRecordPtr record = scene.AddBuilding(c.type, 1, 2, c.blocks, c.quality, c.population);
    scene.info->ShowInfo(record);
    EXPECT_TRUE(scene.infoWindow->active());
    EXPECT_FALSE(scene.deleteConfirmation->active());
    EXPECT_EQ(scene.info->currentRecord(), record);
    EXPECT_EQ(scene.infoType->text(), c.typeText);
    EXPECT_EQ(scene.infoQuality->text(), c.qualityText);
    EXPECT_EQ(scene.infoPopulation->text(), c.populationText);
    EXPECT_EQ(scene.infoProfit->text(), c.profitText);
  }
}

// The type label adds one to the index, which for INT32_MAX gives a number that an int32 cannot
// hold, so the sum needs a wider type. A profit that wrapped around would show a leading minus.
// The cost, two coins times INT32_MAX citizens, stops at the largest int32 instead of turning
// negative.
TEST(BuildingInfoUI, HugeRecordDoesNotOverflow) {
  PlanningUiTestScene scene;
  PlacedBuildingRecordPtr record = scene.AddBuilding(INT32_MAX, 0, 0, 1, 100, INT32_MAX);
  scene.info->ShowInfo(record);
  EXPECT_EQ(scene.infoType->text(), "Type: 2147483648");
  EXPECT_NE(scene.infoProfit->text()[0], '-');
  scene.infoDelete->Click();
  EXPECT_EQ(scene.info->deletionCost(), INT32_MAX);  // saturates
}

TEST(BuildingInfoUI, DeleteButtonNamesTwoCoinsPerCitizen) {
  struct Case {
    int32_t population;
    const char* cost;
  };
  const Case cases[] = {{0, "Cost: 0"}, {77, "Cost: 154"}, {150, "Cost: 300"}, {1000001, "Cost: 2000002"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost);
    PlanningUiTestScene scene;
    scene.info->ShowInfo(scene.AddBuilding(0, 0, 0, 10, 100, c.population));
    scene.infoDelete->Click();
    EXPECT_TRUE(scene.deleteConfirmation->active());
    EXPECT_EQ(scene.deleteCost->text(), c.cost);
  }
}

// Two coins a citizen, from the balance when it covers them; otherwise only through the credit window.
TEST(BuildingInfoUI, DemolitionPaysFromTheBalanceOrOnCredit) {
  enum class Credit { NotOffered, Refused, Accepted };
  struct Case {
    const char* what;
    int32_t population, balance;
    Credit credit;
    int32_t creditCost;  // shown by the credit window when it is offered
    int32_t balanceAfter;
    bool demolished;
  };
  const Case cases[] = {
      {"exactly the cost", 150, 300, Credit::NotOffered, 0, 0, true},
      {"an empty building costs nothing", 0, 0, Credit::NotOffered, 0, 0, true},
      {"one coin short, credit refused", 150, 299, Credit::Refused, 300, 299, false},
      {"short, credit accepted", 25, 20, Credit::Accepted, 50, -30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanningUiTestScene scene;
    // A second building that must survive every case. Its 40 citizens are also what the population
    // label has to show once the other building is gone.
    PlacedBuildingRecordPtr keep = scene.AddBuilding(0, 0, 0, 4, 100, 40);
    PlacedBuildingRecordPtr record = scene.AddBuilding(1, 1, 1, 15, 100, c.population);
    scene.SetBalance(c.balance);
    scene.info->ShowInfo(record);
    scene.infoDelete->Click();
    scene.deleteConfirm->Click();

    EXPECT_EQ(scene.creditWindow->active(), c.credit != Credit::NotOffered);
    if (c.credit != Credit::NotOffered) {
      // The credit is for the whole cost, not for the missing part: one coin short of 300 still
      // asks for 300.
      EXPECT_EQ(scene.credit->pendingCost(), c.creditCost);
      EXPECT_TRUE(InCity(scene, record)) << "nothing goes before the answer";
      EXPECT_FALSE(scene.deleteConfirmation->active());
      (c.credit == Credit::Accepted ? scene.creditConfirm : scene.creditCancel)->Click();
    }
    scene.Step();  // a demolished model leaves at the end of the frame

    EXPECT_EQ(scene.coins->Coins, c.balanceAfter);
    // INT32_MIN stands for a missing key, so a balance that was never written cannot pass for one
    // of the expected values, 0 among them.
    EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("Coins", INT32_MIN), c.balanceAfter);
    EXPECT_EQ(InCity(scene, record), !c.demolished);
    EXPECT_TRUE(InCity(scene, keep));
    // The file holds what the city holds, even if the game were closed now.
    EXPECT_EQ(RecordsInFile(scene), c.demolished ? 1u : 2u);
    EXPECT_EQ(scene.ModelOn(1, 1) == nullptr, c.demolished);
    EXPECT_NE(scene.ModelOn(0, 0), nullptr);
    // A demolition recomputes the city's population at once.
    if (c.demolished) {
      EXPECT_EQ(scene.popsText->text(), "40");
    }
    // A demolition closes the window; a refused credit leaves it on the building.
    EXPECT_EQ(scene.infoWindow->active(), !c.demolished);
    EXPECT_EQ(scene.info->currentRecord(), c.demolished ? nullptr : record);
  }
}

// The credit window keeps the building it was opened for. If the answer read the window's current
// record instead, accepting would charge 300 coins for the first building and remove the second.
TEST(BuildingInfoUI, CreditDemolishesTheBuildingItPaidForEvenIfAnotherIsShownNow) {
  PlanningUiTestScene scene;
  PlacedBuildingRecordPtr paidFor = scene.AddBuilding(0, 0, 0, 15, 100, 150);
  PlacedBuildingRecordPtr other = scene.AddBuilding(0, 3, 3, 4, 100, 40);
  scene.SetBalance(0);
  scene.info->ShowInfo(paidFor);
  scene.infoDelete->Click();
  scene.deleteConfirm->Click();
  ASSERT_TRUE(scene.creditWindow->active());

  // Moves the info window to the other building while the credit still waits for its answer.
  scene.info->ShowInfo(other);
  scene.creditConfirm->Click();
  EXPECT_EQ(scene.coins->Coins, -300);
  EXPECT_FALSE(InCity(scene, paidFor));
  EXPECT_TRUE(InCity(scene, other));
  scene.Step();
  EXPECT_EQ(scene.ModelOn(0, 0), nullptr);
  EXPECT_NE(scene.ModelOn(3, 3), nullptr);
}

// Closing the info window clears its current record, yet the pending credit still knows what to
// demolish: 10 - 2 * 150 = -290 coins.
TEST(BuildingInfoUI, CreditAcceptedAfterTheWindowClosedStillDemolishes) {
  PlanningUiTestScene scene;
  PlacedBuildingRecordPtr record = scene.AddBuilding(0, 2, 0, 15, 100, 150);
  scene.SetBalance(10);
  scene.info->ShowInfo(record);
  scene.infoDelete->Click();
  scene.deleteConfirm->Click();
  scene.infoClose->Click();
  scene.creditConfirm->Click();
  EXPECT_EQ(scene.coins->Coins, -290);
  EXPECT_FALSE(InCity(scene, record));
}

TEST(BuildingInfoUI, CancelClosesOnlyTheConfirmation) {
  PlanningUiTestScene scene;
  PlacedBuildingRecordPtr record = scene.AddBuilding(0, 1, 1, 15, 100, 150);
  scene.SetBalance(1000);
  scene.info->ShowInfo(record);
  scene.infoDelete->Click();
  scene.deleteCancel->Click();
  EXPECT_FALSE(scene.deleteConfirmation->active());
  EXPECT_TRUE(scene.infoWindow->active());
  EXPECT_EQ(scene.info->currentRecord(), record);
  EXPECT_EQ(scene.coins->Coins, 1000);
  EXPECT_TRUE(InCity(scene, record));
}

// The confirmation names the cost of one building, so it must not stay open over another.
// Reopened, it has to work out the cost again: 2 * 40 = 80, not the 300 of the first building.
TEST(BuildingInfoUI, ShowingAnotherBuildingClosesAnOpenConfirmation) {
  PlanningUiTestScene scene;
  PlacedBuildingRecordPtr big = scene.AddBuilding(0, 0, 0, 15, 100, 150);
  PlacedBuildingRecordPtr small = scene.AddBuilding(0, 1, 0, 4, 100, 40);
  scene.info->ShowInfo(big);
  scene.infoDelete->Click();
  scene.info->ShowInfo(small);
  EXPECT_FALSE(scene.deleteConfirmation->active());
  scene.infoDelete->Click();
  EXPECT_EQ(scene.deleteCost->text(), "Cost: 80");
}

TEST(BuildingInfoUI, CloseInfoForgetsTheBuilding) {
  PlanningUiTestScene scene;
  scene.info->ShowInfo(scene.AddBuilding(0, 0, 0, 10, 100, 100));
  scene.infoDelete->Click();
  scene.infoClose->Click();
  EXPECT_FALSE(scene.infoWindow->active());
  EXPECT_FALSE(scene.deleteConfirmation->active());
  EXPECT_EQ(scene.info->currentRecord(), nullptr);
  // Closing with the confirmation open counts as no answer, so the building stays in the city.
  EXPECT_EQ(scene.data->placedBuildings.size(), 1u);
}

}  // namespace
}  // namespace sky
