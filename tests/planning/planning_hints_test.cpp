#include "planning/planning_hints.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/planning_view.h"
#include "city_data/building_data.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/hint_bubble.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/ui_rect.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

nlohmann::json Shown(SceneTestGame& game) {
  return game.State()["hints"]["shown"];
}

bool TapCell(SceneTestGame& game, int x, int y) {
  const auto point = PlanningView::CellPoint(game.world(), {x, y}, nullptr);
  if (!point) return false;
  game.Tap(*point);
  return true;
}

// A new player is led from the first type button to a lit cell to the build button, one hint at a
// time, each gone at the tap it asks for.
TEST(PlanningHints, LeadANewPlayerFromTypeToCellToBuild) {
  SceneTestGame game(11);
  game.Step();
  nlohmann::json s = game.State();
  EXPECT_EQ(s["hints"]["shown"], "ChooseType");
  EXPECT_EQ(s["labels"][SceneNames::kHintText], PlanningHints::kChooseTypeText.str());
  // The hint points at the first type button and leaves it free to press.
  const Rect button = game.world().FindByName(SceneNames::BuildingButton(0))->Get<UIRect>()->ScreenRect();
  const Rect hand = game.world().FindByName(SceneNames::kHintHand)->Get<UIRect>()->ScreenRect();
  EXPECT_NEAR(hand.center().x, button.center().x, 1.0f);
  EXPECT_TRUE(UiQuery::IsReachable(game.world(), *game.world().FindByName(SceneNames::BuildingButton(0))));

  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  s = game.State();
  EXPECT_EQ(s["hints"]["shown"], "PickCell");
  EXPECT_EQ(s["labels"][SceneNames::kHintText], PlanningHints::kPickCellText.str());
  EXPECT_EQ(s["hints"]["seen"], nlohmann::json::array({"ChooseType"}));
  // Every cell is still a tap target: the hint takes no press.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) EXPECT_TRUE(PlanningView::CellPoint(game.world(), {x, y}, nullptr)) << x << y;

  ASSERT_TRUE(TapCell(game, 1, 2));
  s = game.State();
  ASSERT_EQ(s["windows"][SceneNames::kParametersWindow], true);
  EXPECT_EQ(s["hints"]["shown"], "Build");
  EXPECT_EQ(s["labels"][SceneNames::kHintText], PlanningHints::kBuildText.str());
  ASSERT_TRUE(game.Click(SceneNames::kParamsConfirmButton));
  game.Step();
  s = game.State();
  EXPECT_EQ(s["scene"], SceneNames::kConstructionScene);
  EXPECT_EQ(s["hints"]["seen"], nlohmann::json::array({"ChooseType", "PickCell", "Build"}));
  EXPECT_EQ(s["prefs"]["HintsSeen"], 7);
}

TEST(PlanningHints, AnyTapDismissesAHintAndItNeverComesBack) {
  SceneTestGame game(12);
  game.Step();
  ASSERT_EQ(Shown(game), "ChooseType");
  // A tap on the sea, not on the button: the hint is seen all the same.
  game.Tap({game.world().screenSize().x * 0.5f, game.world().screenSize().y * 0.6f});
  EXPECT_EQ(Shown(game), nullptr);
  ASSERT_TRUE(game.game().Restart());
  game.Step();
  EXPECT_EQ(Shown(game), nullptr) << "seen in this data directory: never again";
  EXPECT_EQ(game.State()["hints"]["seen"], nlohmann::json::array({"ChooseType"}));
}

TEST(PlanningHints, TheNeighbourRuleComesTheFirstTimeAHigherTypeHasCells) {
  SceneTestGame game(13);
  game.Step();
  game.world().System<StorageSystem>().prefs().SetInt("HintsSeen", 7);  // the first road is known
  // Type 2 on an empty city lights nothing: the type bar's notice says why, no hint.
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(1)));
  EXPECT_EQ(Shown(game), nullptr);
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(1)));
  // A building of type 1, and type 2 has cells beside it.
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  ASSERT_TRUE(TapCell(game, 0, 0));
  ASSERT_TRUE(game.Click(SceneNames::kParamsConfirmButton));
  game.Step();
  ASSERT_TRUE(game.PlayToResultWindow(300));
  ASSERT_TRUE(game.Click(SceneNames::kResultConfirmButton));
  game.Step(2);
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(1)));
  nlohmann::json s = game.State();
  ASSERT_FALSE(s["planning"]["litCells"].empty());
  EXPECT_EQ(s["hints"]["shown"], "NeighbourRule");
  EXPECT_EQ(s["labels"][SceneNames::kHintText], "Type 2 needs type 1 beside it");
  game.Tap({10.0f, game.world().screenSize().y * 0.5f});
  EXPECT_EQ(Shown(game), nullptr);
}

TEST(PlanningHints, AWindowOverTheTargetHidesTheHintUntilItCloses) {
  SceneTestGame game(14);
  game.Step();
  ASSERT_EQ(Shown(game), "ChooseType");
  game.world().FindByName(SceneNames::kSettingsWindow)->SetActive(true);
  game.Step();
  EXPECT_EQ(Shown(game), nullptr);
  game.world().FindByName(SceneNames::kSettingsWindow)->SetActive(false);
  game.Step();
  EXPECT_EQ(Shown(game), "ChooseType");
}

// A city that stands (from before these hints, or after "Show hints again") has been built by a
// player who knows the road: only the neighbour rule is still news.
TEST(PlanningHints, ACityThatStandsIsNotShownTheWay) {
  SceneTestGame game(18);
  game.Step();
  auto record = std::make_shared<PlacedBuildingRecord>();
  record->quality = 100;
  record->actualPopulation = 80;
  BuildingData::Instance()->AddBuilding(record, 0);
  game.Step();
  EXPECT_EQ(Shown(game), nullptr);
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  EXPECT_EQ(Shown(game), nullptr);
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(1)));
  EXPECT_EQ(Shown(game), "NeighbourRule");
}

TEST(PlanningHints, TheNeighbourRuleReadsForEveryType) {
  EXPECT_EQ(PlanningHints::NeighbourRuleText(1), "Type 2 needs type 1 beside it");
  EXPECT_EQ(PlanningHints::NeighbourRuleText(2), "Type 3 needs types 1 and 2 beside it");
  EXPECT_EQ(PlanningHints::NeighbourRuleText(8), "Type 9 needs types 1 to 8 beside it");
}

TEST(PlanningHints, TheDebugConsoleShowsThemAgain) {
  SceneTestGame game(15);
  game.Step();
  game.world().System<StorageSystem>().prefs().SetInt("HintsSeen", 63);
  game.Step();
  ASSERT_EQ(Shown(game), nullptr);
  game.world().FindByName(SceneNames::kDebugConsole)->SetActive(true);
  ASSERT_TRUE(game.Click(SceneNames::kDebugShowHintsButton));
  nlohmann::json s = game.State();
  EXPECT_EQ(s["windows"][SceneNames::kDebugConsole], false);
  EXPECT_EQ(s["hints"]["shown"], "ChooseType");
  EXPECT_EQ(s["prefs"].count("HintsSeen"), 0u);
}

}  // namespace
}  // namespace sky
