#include "scenes/planning_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/planning_view.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "city_data/building_data.h"
#include "city_data/building_type_library.h"
#include "city_data/game_data_manager.h"
#include "city_data/placed_building_record.h"
#include "economy/economy_rules.h"
#include "planning/building_clickable.h"
#include "planning/camera_drag_controller.h"
#include "planning/cell_controller.h"
#include "planning/grid_cell_selector.h"
#include "platform/core/layers.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_drawer.h"
#include "platform/storage/faulty_file_system.h"
#include "platform/storage/scratch_directory.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/back_navigation.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/ui_rect.h"
#include "scene_names/scene_names.h"
#include "scene_test_game.h"
#include "scenes/island_shore.h"

namespace sky {
namespace {

using testing::SceneTestGame;

PreferenceStore& Prefs(SceneTestGame& game) {
  return game.world().System<StorageSystem>().prefs();
}

// A tap where the planning camera shows the cell, as `tap-cell` makes it.
bool TapCell(SceneTestGame& game, int x, int y) {
  std::string why;
  const auto point = PlanningView::CellPoint(game.world(), {x, y}, &why);
  EXPECT_TRUE(point) << "cell " << x << "," << y << ": " << why;
  if (!point) return false;
  game.Tap(*point);
  return true;
}

bool TapBuilding(SceneTestGame& game, int x, int y) {
  std::string why;
  const auto point = PlanningView::BuildingPoint(game.world(), {x, y}, &why);
  EXPECT_TRUE(point) << "building on " << x << "," << y << ": " << why;
  if (!point) return false;
  game.Tap(*point);
  return true;
}

// A steady hand plays the construction that is running, up to its result window.
void PlayConstruction(SceneTestGame& game) {
  ASSERT_TRUE(game.PlayToResultWindow(600.0));
}

nlohmann::json Cell(int x, int y) {
  return nlohmann::json::array({x, y});
}

// Plays a script on the running game as the headless run does; its exit status.
int PlayScript(SceneTestGame& game, const std::string& text) {
  std::string error;
  const auto script = Script::Parse(text, &error);
  EXPECT_TRUE(script) << error;
  if (!script) return -1;
  ScriptRunner runner(game.game(), game.game().content().MakeDump(),
                      game.game().content().MakeScriptServices(), [](std::string_view) {});
  return runner.Run(*script);
}

// A fresh game that has just shown its first planning frame.
class PlanningSceneGame : public ::testing::Test {
 protected:
  PlanningSceneGame() : game(3) {
    EXPECT_TRUE(game.started());
    game.Step();
  }
  SceneTestGame game;
};

TEST_F(PlanningSceneGame, FirstStartShowsTheStartingCoinsAnEmptyGridAndTheFirstTwoTypes) {
  const nlohmann::json s = game.State();
  EXPECT_EQ(s["scene"], SceneNames::kPlanningScene);
  EXPECT_EQ(s["coins"], 500);
  EXPECT_EQ(s["prefs"]["Coins"], 500);
  EXPECT_EQ(s["prefs"]["FirstLaunch"], 1);
  EXPECT_EQ(s["labels"][SceneNames::kCoinsText], "500");
  EXPECT_EQ(s["labels"][SceneNames::kCoinsIncomeText], "+0.0 / min");
  EXPECT_EQ(s["labels"][SceneNames::kPopsText], "0");
  EXPECT_EQ(s["stage"], 0);
  EXPECT_EQ(s["gridSize"], 4);
  EXPECT_EQ(s["availableBuildings"], 2);
  for (int i = 0; i < PlanningScene::kTypeButtons; ++i) {
    const std::string name = SceneNames::BuildingButton(i);
    EXPECT_EQ(s["buttons"][name]["shown"], i < 2) << name;
    // Each shows the type as the player counts it.
    EXPECT_EQ(s["labels"].value(UiBuilder::CaptionName(name), std::string("hidden")),
              i < 2 ? std::to_string(i + 1) : "hidden");
  }
  for (const char* window :
       {SceneNames::kParametersWindow, SceneNames::kCreditWindow, SceneNames::kStageWindow,
        SceneNames::kInfoWindow, SceneNames::kDeleteConfirmation, SceneNames::kDebugConsole})
    EXPECT_EQ(s["windows"][window], false) << window;
  EXPECT_EQ(s["buttons"][SceneNames::kAdvanceButton]["shown"], true);
  EXPECT_EQ(s["buttons"][SceneNames::kSoundButton]["shown"], true);
  EXPECT_EQ(s["planning"]["selectionActive"], false);
  EXPECT_EQ(s["planning"]["litCells"], nlohmann::json::array());
  EXPECT_EQ(s["planning"]["models"], nlohmann::json::array());
  // Sixteen cells named with x first, each a tap target.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) {
      const Entity* cell = game.world().FindByName(SceneNames::Cell(x, y));
      ASSERT_NE(cell, nullptr);
      ASSERT_NE(cell->Get<CellController>(), nullptr);
      EXPECT_EQ(cell->Get<CellController>()->x, x);
      EXPECT_NE(cell->Get<BoxCollider>(), nullptr);
    }
  EXPECT_EQ(game.world().FindByName(SceneNames::Cell(4, 0)), nullptr);
}

TEST_F(PlanningSceneGame, EveryNameOfTheSceneContractIsThereOnce) {
  // As scripts write them, not taken from SceneNames: a rename in the table that scripts would not
  // follow fails here.
  const std::vector<std::string> names = {
      "CoinsText",           "PriceText",           "PopsText",           "ParametersWindow",
      "BlocksInput",         "BlocksMinusButton",   "BlocksPlusButton",   "ParamsPopulationText",
      "ParamsProfitText",    "ParamsConfirmButton", "ParamsCloseButton",  "CreditWindow",
      "CreditConfirmButton", "CreditCancelButton",  "AdvanceButton",      "StageWindow",
      "StageText",           "StageConfirmButton",  "StageCancelButton",  "InfoWindow",
      "InfoTypeText",        "InfoQualityText",     "InfoPopulationText", "InfoProfitText",
      "InfoDeleteButton",    "InfoCloseButton",     "DeleteConfirmation", "DeleteCostText",
      "DeleteConfirmButton", "DeleteCancelButton",  "DebugConsole",       "DebugDelAllButton",
      "SoundButton"};
  std::vector<std::string> all = names;
  for (int i = 0; i < PlanningScene::kTypeButtons; ++i) all.push_back("BuildingButton_" + std::to_string(i));
  for (const std::string& name : all) {
    int count = 0;
    for (const auto& object : game.world().objects())
      if (!object->destroyed() && object->name() == name) ++count;
    EXPECT_EQ(count, 1) << name;
  }
}

TEST_F(PlanningSceneGame, ButtonsAreAtLeastFortyEightDpTall) {
  for (const auto& object : game.world().objects()) {
    if (object->destroyed() || !object->Get<UIButton>() || object->name() == SceneNames::kAdBanner) continue;
    const UIRect* rect = object->Get<UIRect>();
    ASSERT_NE(rect, nullptr) << object->name();
    // On the reference screen one canvas unit is one pixel (a window's backdrop button fills it).
    EXPECT_GE(rect->ScreenRect().size.y, 150.0f) << object->name();
  }
}

TEST_F(PlanningSceneGame, TheCellTemplateFrameIsAnUnlitChildAndTheWaterIsOnItsLayer) {
  const GridCellSelector* grid = game.world().FindFirst<GridCellSelector>();
  ASSERT_NE(grid, nullptr);
  const CellController* cell = grid->CellAt(1, 2);
  ASSERT_NE(cell, nullptr);
  const MeshDrawer* frame = cell->frameMesh.get();
  ASSERT_NE(frame, nullptr);
  // A child of its own cell, so hiding it leaves the tile shown.
  EXPECT_EQ(frame->transform().parent(), &cell->transform());
  EXPECT_EQ(frame->shading, MeshShading::Unlit);
  // Buildings stand one unit above the cell's ground level: on the grass.
  EXPECT_FLOAT_EQ(grid->GetCellGroundY(), -1.0f);
  const Entity* water = game.world().FindByName("Water");
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->layer(), kWaterLayer);
  EXPECT_NE(water->Get<BoxCollider>(), nullptr);
  EXPECT_EQ(water->Get<MeshDrawer>()->shading, MeshShading::Water);
  // The water lies below the tiles: a tap's ray meets a cell first.
  EXPECT_LT(water->Get<BoxCollider>()->worldBounds().Max().y,
            cell->entity().Get<BoxCollider>()->worldBounds().Max().y);
  const Camera* camera = Camera::Main(game.world());
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->orthographic);
  // The drag controller is made after the grid has taken the stage's size: the range reaches the
  // edge of the 4 cells and no farther.
  const CameraDragController* drag = camera->entity().Get<CameraDragController>();
  ASSERT_NE(drag, nullptr);
  // Framed by the grid, between the HUD rows.
  EXPECT_EQ(camera->orthographicSize, drag->framedSize());
  EXPECT_GT(drag->framedBand().bottom, 0.0f);
  EXPECT_LT(drag->framedBand().top, 1920.0f);
  EXPECT_FLOAT_EQ(drag->maxDistanceFromCenter, 2.0f);
}

TEST_F(PlanningSceneGame, ChoosingATypeLightsItsCellsAndAPickedCellOpensTheParameters) {
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  nlohmann::json s = game.State();
  EXPECT_EQ(s["planning"]["selectionActive"], true);
  EXPECT_EQ(s["planning"]["litCells"].size(), 16u);
  // Marked by shape, keeping its own colour: a type may be white.
  const Entity* mark = game.world().FindByName(SceneNames::TypeSlotMark(0));
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->activeInTree());
  EXPECT_FALSE(game.world().FindByName(SceneNames::TypeSlotMark(1))->activeInTree());
  EXPECT_NE(s["buttons"][SceneNames::BuildingButton(0)]["color"],
            nlohmann::json::array({1.0, 1.0, 1.0, 1.0}));
  EXPECT_EQ(s["pending"]["selectedBuildingTypeIndex"], 0);

  ASSERT_TRUE(TapCell(game, 2, 1));
  s = game.State();
  EXPECT_EQ(s["windows"][SceneNames::kParametersWindow], true);
  EXPECT_EQ(s["planning"]["selectionActive"], false);
  EXPECT_EQ(s["planning"]["litCells"], nlohmann::json::array());
  EXPECT_EQ(s["pending"]["selectedGridX"], 2);
  EXPECT_EQ(s["pending"]["selectedGridY"], 1);
  EXPECT_EQ(s["labels"][SceneNames::kBlocksInput], "8");
  EXPECT_EQ(s["labels"][SceneNames::kParamsPopulationText], "80");
  EXPECT_EQ(s["labels"][SceneNames::kParamsProfitText], "8.0 / min");
  EXPECT_EQ(s["labels"][SceneNames::kPriceText], "Price: 139");
  // The card shows the type it plans: its number on its colour.
  EXPECT_EQ(s["labels"]["ParamsBadgeNumber"], "1");

  // The window covers the grid: a tap there reaches no cell, and the type buttons are out of reach.
  EXPECT_FALSE(PlanningView::CellPoint(game.world(), {0, 0}, nullptr));
  // A click on the chosen type would drop it under the open window and leave nothing to build.
  EXPECT_FALSE(UiQuery::IsReachable(game.world(), *game.world().FindByName(SceneNames::BuildingButton(0))));
  ASSERT_TRUE(game.Click(SceneNames::kBlocksPlusButton));
  EXPECT_EQ(game.State()["labels"][SceneNames::kBlocksInput], "9");
  ASSERT_TRUE(game.Click(SceneNames::kParamsCloseButton));
  s = game.State();
  EXPECT_EQ(s["windows"][SceneNames::kParametersWindow], false);
  EXPECT_EQ(s["pending"]["selectedBuildingTypeIndex"], -1);
}

TEST_F(PlanningSceneGame, TypeOneLightsNothingOnAnEmptyCityAndATapThereDoesNothing) {
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(1)));
  EXPECT_EQ(game.State()["planning"]["litCells"], nlohmann::json::array());
  const auto point = PlanningView::CellPoint(game.world(), {1, 1}, nullptr);
  ASSERT_TRUE(point);
  game.Tap(*point);
  const nlohmann::json s = game.State();
  EXPECT_EQ(s["windows"][SceneNames::kParametersWindow], false);
  EXPECT_EQ(s["planning"]["selectionActive"], true);
}

TEST_F(PlanningSceneGame, TheBackKeyClosesTheParametersAndThenDropsTheChosenType) {
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  ASSERT_TRUE(TapCell(game, 0, 0));
  ASSERT_EQ(game.State()["windows"][SceneNames::kParametersWindow], true);
  BackNavigation& back = game.world().System<BackNavigation>();
  EXPECT_TRUE(back.Back());
  game.Step();
  EXPECT_EQ(game.State()["windows"][SceneNames::kParametersWindow], false);

  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  EXPECT_TRUE(back.Back());
  game.Step();
  EXPECT_EQ(game.State()["planning"]["selectionActive"], false);
  EXPECT_FALSE(back.Back());
}

TEST_F(PlanningSceneGame, TheWholeRoadFromTypeToCellToConstructionAndBack) {
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  ASSERT_TRUE(TapCell(game, 2, 1));
  ASSERT_TRUE(game.Click(SceneNames::kParamsConfirmButton));
  game.Step();
  nlohmann::json s = game.State();
  ASSERT_EQ(s["scene"], SceneNames::kConstructionScene);
  EXPECT_EQ(s["construction"]["totalBlocks"], 8);
  EXPECT_EQ(s["prefs"]["Coins"], 500 - 139);
  EXPECT_EQ(s["prefs"]["PreConstructionCoins"], 500);
  EXPECT_EQ(s["prefs"]["ConstructionCount"], 1);
  EXPECT_EQ(s["prefs"]["LastBlocks"], 8);

  PlayConstruction(game);
  ASSERT_EQ(game.State()["windows"][SceneNames::kResultWindow], true);
  ASSERT_TRUE(game.Click(SceneNames::kResultConfirmButton));
  game.Step();
  s = game.State();
  ASSERT_EQ(s["scene"], SceneNames::kPlanningScene);
  ASSERT_EQ(s["records"].size(), 1u);
  const nlohmann::json& record = s["records"][0];
  EXPECT_EQ(record["buildingTypeIndex"], 0);
  EXPECT_EQ(record["gridX"], 2);
  EXPECT_EQ(record["gridZ"], 1);
  EXPECT_EQ(s["planning"]["models"], nlohmann::json::array({Cell(2, 1)}));
  // The balance: what was left, the confirmation coins of the building, and the income of the time
  // since the last update; beside it what the building earns a minute.
  const int bonus = EconomyRules::ConfirmationCoins(record["actualPopulation"].get<int>());
  const int income = s["coins"].get<int>() - (500 - 139 + bonus);
  EXPECT_GE(income, 0);
  EXPECT_LE(income, 5);
  EXPECT_EQ(s["labels"][SceneNames::kCoinsText], std::to_string(s["coins"].get<int>()));
  EXPECT_EQ(s["labels"][SceneNames::kCoinsIncomeText],
            "+" + EconomyRules::PerMinuteText(EconomyRules::IncomePerMinute(
                      record["quality"].get<int>(), record["actualPopulation"].get<int>(), 0)));
  // The confirmation coins fly to the balance as the island opens.
  EXPECT_EQ(s["labels"][SceneNames::kCoinGainText], "+" + std::to_string(bonus));
  EXPECT_EQ(s["prefs"]["Coins"], s["coins"]);
  EXPECT_EQ(s["labels"][SceneNames::kPopsText], std::to_string(record["actualPopulation"].get<int>()));

  // The model stands on its cell, on the grass.
  const GridCellSelector* grid = game.world().FindFirst<GridCellSelector>();
  const BuildingClickable* model = game.world().FindFirst<BuildingClickable>();
  ASSERT_TRUE(grid && model);
  const glm::vec3 at = model->transform().position();
  EXPECT_NEAR(at.x, 2.0f, 1e-4f);
  EXPECT_NEAR(at.z, 1.0f, 1e-4f);
  const Bounds box = model->entity().Get<MeshDrawer>()->worldBounds();
  EXPECT_NEAR(box.Min().y, 0.0f, 1e-3f);
  EXPECT_LT(std::max(box.extents.x, box.extents.z) * 2.0f, 1.0f);

  // A tap on it shows what it is; type 1 now has somewhere to go beside it.
  ASSERT_TRUE(TapBuilding(game, 2, 1));
  s = game.State();
  EXPECT_EQ(s["windows"][SceneNames::kInfoWindow], true);
  EXPECT_EQ(s["labels"][SceneNames::kInfoTypeText], "Type: 1");
  EXPECT_EQ(s["labels"]["InfoBadgeNumber"], "1");
  ASSERT_TRUE(game.Click(SceneNames::kInfoCloseButton));
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(1)));
  const nlohmann::json lit = game.State()["planning"]["litCells"];
  EXPECT_EQ(lit.size(), 8u);
  for (const auto& c : lit) {
    EXPECT_LE(std::abs(c[0].get<int>() - 2), 1) << c;
    EXPECT_LE(std::abs(c[1].get<int>() - 1), 1) << c;
  }

  // Quitting and starting again keeps the city, its model and the balance.
  const int coins = game.State()["coins"].get<int>();
  ASSERT_TRUE(game.game().Restart());
  game.Step();
  s = game.State();
  EXPECT_EQ(s["scene"], SceneNames::kPlanningScene);
  EXPECT_EQ(s["planning"]["models"], nlohmann::json::array({Cell(2, 1)}));
  EXPECT_EQ(s["records"].size(), 1u);
  EXPECT_GE(s["coins"].get<int>(), coins);
}

TEST_F(PlanningSceneGame, TooFewCoinsOfferTheCreditAndTakingItStartsTheConstruction) {
  ASSERT_TRUE(game.game().Restart());
  Prefs(game).SetInt("Coins", 100);
  game.Step();
  ASSERT_EQ(game.State()["coins"], 100);
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  ASSERT_TRUE(TapCell(game, 1, 1));
  ASSERT_TRUE(game.Click(SceneNames::kParamsConfirmButton));
  nlohmann::json s = game.State();
  ASSERT_EQ(s["windows"][SceneNames::kCreditWindow], true);
  EXPECT_FALSE(s["prefs"].contains("UnderConstruction")) << "nothing is bought before the credit is taken";
  // Over the parameters window, which stays open under it.
  EXPECT_EQ(s["windows"][SceneNames::kParametersWindow], true);
  ASSERT_TRUE(game.Click(SceneNames::kCreditConfirmButton));
  game.Step();
  s = game.State();
  EXPECT_EQ(s["scene"], SceneNames::kConstructionScene);
  EXPECT_EQ(s["prefs"]["Coins"], 100 - 139);
  EXPECT_EQ(s["prefs"]["UnderConstruction"], 1);
  EXPECT_EQ(s["prefs"]["ConstructionPaid"], 139);
}

TEST_F(PlanningSceneGame, DemolishingABuildingPaysTwoCoinsACitizenAndTakesItOffTheGridAndTheFile) {
  // A city of one building, as a finished construction leaves it in the save file.
  auto record = std::make_shared<PlacedBuildingRecord>();
  record->buildingTypeIndex = 0;
  record->gridX = 1;
  record->gridZ = 2;
  record->blockCount = 10;
  record->quality = 100;
  record->expectedPopulation = 100;
  record->actualPopulation = 90;
  BuildingData::Instance()->placedBuildings.push_back(record);
  BuildingData::Instance()->SaveToJson();
  ASSERT_TRUE(game.game().Restart());
  Prefs(game).SetInt("Coins", 1000);
  game.Step();
  nlohmann::json s = game.State();
  ASSERT_EQ(s["planning"]["models"], nlohmann::json::array({Cell(1, 2)}));

  ASSERT_TRUE(TapBuilding(game, 1, 2));
  s = game.State();
  ASSERT_EQ(s["windows"][SceneNames::kInfoWindow], true);
  EXPECT_EQ(s["labels"][SceneNames::kInfoPopulationText], "Citizens: 90 / 100");
  EXPECT_EQ(s["labels"][SceneNames::kInfoProfitText], "9.0 / min");
  ASSERT_TRUE(game.Click(SceneNames::kInfoDeleteButton));
  s = game.State();
  ASSERT_EQ(s["windows"][SceneNames::kDeleteConfirmation], true);
  EXPECT_EQ(s["labels"][SceneNames::kDeleteCostText], "Cost: 180");

  const int before = s["coins"].get<int>();
  ASSERT_TRUE(game.Click(SceneNames::kDeleteConfirmButton));
  game.Step();
  s = game.State();
  EXPECT_EQ(s["coins"], before - 180);
  EXPECT_EQ(s["prefs"]["Coins"], s["coins"]);
  EXPECT_EQ(s["windows"][SceneNames::kInfoWindow], false);
  EXPECT_EQ(s["windows"][SceneNames::kCreditWindow], false);
  EXPECT_EQ(s["records"], nlohmann::json::array());
  EXPECT_EQ(s["planning"]["models"], nlohmann::json::array());
  // The file lost the record at once: a restart now finds an empty city.
  std::ifstream file(game.dataDirectory() / BuildingData::kSaveFileName);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(nlohmann::json::parse(text.str()).at("list"), nlohmann::json::array());
  // The cell is free again for the first type.
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  EXPECT_EQ(game.State()["planning"]["litCells"].size(), 16u);
}

TEST_F(PlanningSceneGame, AStageAdvanceGrowsTheGridTheIslandAndTheTypes) {
  ASSERT_TRUE(game.game().Restart());
  Prefs(game).SetInt("Coins", 700);
  game.Step();
  const float framed = game.State()["planning"]["orthographicSize"].get<float>();
  ASSERT_TRUE(game.Click(SceneNames::kAdvanceButton));
  nlohmann::json s = game.State();
  ASSERT_EQ(s["windows"][SceneNames::kStageWindow], true);
  EXPECT_EQ(s["labels"][SceneNames::kStageText], "Go to stage 2?\n\nCost: 500");
  ASSERT_TRUE(game.Click(SceneNames::kStageConfirmButton));
  game.Step();
  s = game.State();
  EXPECT_EQ(s["windows"][SceneNames::kStageWindow], false);
  EXPECT_EQ(s["stage"], 1);
  EXPECT_EQ(s["gridSize"], 5);
  EXPECT_EQ(s["coins"], 1000);
  EXPECT_EQ(s["buttons"][SceneNames::BuildingButton(2)]["shown"], true);
  EXPECT_NE(game.world().FindByName(SceneNames::Cell(4, 4)), nullptr);
  const IslandShore* shore = game.world().FindFirst<IslandShore>();
  ASSERT_NE(shore, nullptr);
  EXPECT_EQ(shore->fittedSize(), 5);
  // Framed again for the larger grid: a fifth cell more across.
  EXPECT_NEAR(s["planning"]["orthographicSize"].get<float>(), framed * 7.0f / 6.0f, 1e-3f);
  ASSERT_TRUE(TapCell(game, 4, 4));
}

TEST_F(PlanningSceneGame, ClosingAWindowAfterHalfAnHourOfPlayShowsTheInterstitial) {
  game.Step(120);
  ASSERT_EQ(game.State()["ads"]["interstitialLoaded"], true);
  // Not yet due: closing shows nothing.
  ASSERT_TRUE(game.Click(SceneNames::kAdvanceButton));
  ASSERT_TRUE(game.Click(SceneNames::kStageCancelButton));
  EXPECT_EQ(game.State()["ads"]["interstitialsShown"], 0);
  // 1900 s counted lies beyond every threshold.
  Prefs(game).SetFloat("ADSTimer_TotalTime", 1900.0f);
  ASSERT_TRUE(game.Click(SceneNames::kAdvanceButton));
  ASSERT_TRUE(game.Click(SceneNames::kStageCancelButton));
  game.Step(2);
  const nlohmann::json s = game.State();
  EXPECT_EQ(s["ads"]["interstitialsShown"], 1);
  EXPECT_EQ(s["ads"]["overlay"], "interstitial");
  EXPECT_LT(s["prefs"]["ADSTimer_TotalTime"].get<float>(), 60.0f);
}

TEST_F(PlanningSceneGame, TheTypeBarStaysAboveTheBannerOnEveryScreen) {
  for (const glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(540, 960), glm::vec2(720, 1600)}) {
    game.world().SetScreenSize(screen);
    game.Step(90);
    const Entity* banner = game.world().FindByName(SceneNames::kAdBanner);
    ASSERT_TRUE(banner && banner->activeInTree()) << "the banner has not shown";
    const float bannerTop = banner->Get<UIRect>()->ScreenRect().max().y;
    for (int i = 0; i < 2; ++i) {
      const std::string name = SceneNames::BuildingButton(i);
      const Rect button = game.world().FindByName(name)->Get<UIRect>()->ScreenRect();
      EXPECT_GT(button.min.y, bannerTop) << name << " on " << screen.x << "x" << screen.y;
      EXPECT_TRUE(game.Click(name));
      EXPECT_TRUE(game.Click(name));
    }
  }
}

// Every cell of every stage's grid is in view, clear of the HUD and the banner, at the sizes of
// phones small and tall, a tablet and a landscape screen; and the grid is as large as the room allows.
TEST_F(PlanningSceneGame, TheWholeGridIsInViewBetweenTheHudRowsOnEveryScreen) {
  const glm::vec2 screens[] = {{540, 960}, {1080, 1920}, {1440, 3200}, {1536, 2048}, {1920, 1080}};
  for (const glm::vec2 screen : screens) {
    for (int32_t stage = 0; stage <= 7; ++stage) {
      SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" +
                   std::to_string(static_cast<int>(screen.y)) + ", stage " + std::to_string(stage));
      game.world().SetScreenSize(screen);
      Prefs(game).SetInt("CurrentStage", stage);
      game.world().LoadScene(SceneNames::kPlanningScene);
      game.Step(3);
      const Camera* camera = Camera::Main(game.world());
      const GridCellSelector* grid = game.world().FindFirst<GridCellSelector>();
      ASSERT_TRUE(camera && grid);
      ASSERT_EQ(grid->gridSize, 4 + stage);
      const EventSystem& events = game.world().System<EventSystem>();
      glm::vec2 low(1e9f), high(-1e9f);
      for (int32_t x = 0; x < grid->gridSize; ++x) {
        for (int32_t y = 0; y < grid->gridSize; ++y) {
          const Bounds tile = grid->CellAt(x, y)->entity().Get<MeshDrawer>()->worldBounds();
          for (const glm::vec2 c :
               {glm::vec2(tile.Min().x, tile.Min().z), glm::vec2(tile.Max().x, tile.Min().z),
                glm::vec2(tile.Max().x, tile.Max().z), glm::vec2(tile.Min().x, tile.Max().z)}) {
            const glm::vec2 p(camera->ScreenPointOf(glm::vec3(c.x, tile.Max().y, c.y)));
            low = glm::min(low, p);
            high = glm::max(high, p);
            ASSERT_EQ(events.RaycastAt(p), nullptr)
                << "cell " << x << "," << y << " under the UI at " << p.x << "," << p.y;
          }
        }
      }
      EXPECT_GE(low.x, 0.0f);
      EXPECT_LE(high.x, screen.x);
      EXPECT_GE(low.y, 0.0f);
      EXPECT_LE(high.y, screen.y);
      // As large as the width or the band between the HUD rows allows, with a cell to spare around it.
      const CameraDragController* drag = camera->entity().Get<CameraDragController>();
      const float band = drag->framedBand().top - drag->framedBand().bottom;
      const float cells = static_cast<float>(grid->gridSize);
      const float spare = (cells + 2.0f) / cells;
      EXPECT_TRUE((high.x - low.x) * spare > 0.97f * screen.x || (high.y - low.y) * spare > 0.97f * band)
          << (high.x - low.x) << " x " << (high.y - low.y) << " in " << screen.x << " x " << band;
    }
  }
}

TEST_F(PlanningSceneGame, PinchAndWheelZoomTheIslandAndTheFrameButtonShowsItAllAgain) {
  const float framed = game.State()["planning"]["orthographicSize"].get<float>();
  // Fingers spread to twice their distance show half as much; a notch of the wheel toward the
  // player 15% more; fingers closing far stop at the whole grid.
  auto near = [](float v) {
    return " > " + std::to_string(v * 0.999f) + "\nexpect planning.orthographicSize < " +
           std::to_string(v * 1.001f) + "\n";
  };
  const std::string script =
      "pinch 540 1000 200 400\nexpect planning.orthographicSize" + near(framed * 0.5f) +
      "wheel 540 1000 -1\nexpect planning.orthographicSize" + near(framed * 0.5f * 1.15f) +
      "pinch 540 1000 400 100\nexpect planning.orthographicSize" + near(framed) +
      "wheel 540 1000 3\nexpect planning.orthographicSize < " + std::to_string(framed * 0.7f) +
      "\n"
      "click FrameAllButton\nexpect planning.orthographicSize" +
      near(framed);
  LogCapture log;
  EXPECT_EQ(PlayScript(game, script), 0);
  for (const LogLine& line : log.lines())
    if (line.level == LogLevel::Error) ADD_FAILURE() << line.text;
}

TEST(PlanningSceneScript, TapCellAndTapBuildingGoThroughThePlanningCamera) {
  SceneTestGame game(4);
  ASSERT_TRUE(game.started());
  game.Step();
  std::string error;
  const auto script = Script::Parse(
      "click BuildingButton_0\ntap-cell 3 2\nexpect windows.ParametersWindow == true\n"
      "expect pending.selectedGridX == 3\nexpect pending.selectedGridY == 2\ntap-cell 9 9\nquit\n",
      &error);
  ASSERT_TRUE(script) << error;
  std::vector<std::string> lines;
  ScriptRunner runner(game.game(), game.game().content().MakeDump(),
                      game.game().content().MakeScriptServices(),
                      [&lines](std::string_view line) { lines.emplace_back(line); });
  LogCapture log;
  // A cell outside the grid fails the script, with its line.
  EXPECT_EQ(runner.Run(*script), 1);
  EXPECT_TRUE(log.ContainsError("line 6: tap-cell 9 9: no such cell"));
}

TEST(PlanningSceneScript, TypingTheBlockCountEndsAsTypedOnAFirstStart) {
  SceneTestGame game(4);
  ASSERT_TRUE(game.started());
  game.Step();
  // The floor of a first start is 8: "2" on the way to "20" must not become 8, nor "20" then 80.
  LogCapture log;
  EXPECT_EQ(PlayScript(
                game,
                "click BuildingButton_0\ntap-cell 1 1\ntype BlocksInput 20\nexpect labels.BlocksInput == 20\n"
                "expect labels.ParamsPopulationText == 200\nexpect labels.PriceText == \"Price: 346\"\n"
                "type BlocksInput 3\nexpect labels.BlocksInput == 8\n"),
            0);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(PlanningSceneBinary, AutoplayPlaysTwoConstructionsFromThePlanningScene) {
  testing::TempDir data;
  const testing::ProcessResult run = testing::RunShell(testing::ShellQuote(SKYLIFT_BINARY) +
                                                       " --headless --seed 2 --autoplay 2 --data-dir " +
                                                       testing::ShellQuote(data.path().string()));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Autoplay: construction 1 of 2 finished"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Autoplay: construction 2 of 2 finished"), std::string::npos) << run.output;
  std::istringstream in(run.output);
  nlohmann::json state;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("STATE ", 0) == 0) state = nlohmann::json::parse(line.substr(6));
  ASSERT_TRUE(state.is_object()) << run.output;
  // Both are in the city, and in its file: the run ends on the island.
  EXPECT_EQ(state["scene"], SceneNames::kPlanningScene);
  ASSERT_EQ(state["records"].size(), 2u);
  EXPECT_EQ(state["records"][0]["buildingTypeIndex"], 0);
  // The second is of the next type, beside the first.
  EXPECT_EQ(state["records"][1]["buildingTypeIndex"], 1);
  EXPECT_LE(std::abs(state["records"][1]["gridX"].get<int>() - state["records"][0]["gridX"].get<int>()), 1);
  EXPECT_LE(std::abs(state["records"][1]["gridZ"].get<int>() - state["records"][0]["gridZ"].get<int>()), 1);
  const nlohmann::json saved = nlohmann::json::parse(testing::ReadText(data.path() / "buildings.json"));
  EXPECT_EQ(saved["list"].size(), 2u);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// A disk that takes the preferences but not the city (full for a file of that size, say): the
// building just confirmed stands on the island all the same, and reaches the file once it can.
TEST(PlanningSceneSaves, ACityThatCouldNotBeSavedIsPlacedFromMemoryAndWrittenOnceItCanBe) {
  FaultyFileSystem disk(FileSystem::Disk());
  testing::SceneTestGame game(7, ConstructRequest{0, 3}, {}, &disk);
  ASSERT_TRUE(game.started());
  game.Step();
  game.world().System<StorageSystem>().prefs().SetInt("FirstLaunch", 1);
  ASSERT_TRUE(game.PlayToResultWindow(200));
  // The file holds the city as it was before this building.
  std::ofstream(game.dataDirectory() / BuildingData::kSaveFileName) << "{\"list\": [], \"pendingCost\": 0}";
  disk.SetOnlyPath("buildings.json");
  disk.SetPlan({FaultyFileSystem::Fault::FailFromThen, 1, std::errc::no_space_on_device});
  LogCapture log;
  ASSERT_TRUE(game.Click(SceneNames::kResultConfirmButton));
  game.StepSeconds(3.0);  // the planning scene and three income updates
  nlohmann::json state = game.State();
  ASSERT_EQ(state["scene"], SceneNames::kPlanningScene);
  EXPECT_EQ(state["planning"]["models"], nlohmann::json::array({nlohmann::json::array({0, 0})}));
  EXPECT_EQ(state["records"].size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "Cannot write"), 1) << "logged once, not at every update";

  disk.Heal();
  game.StepSeconds(1.5);
  EXPECT_TRUE(log.ContainsInfo("is written again"));
  std::ifstream file(game.dataDirectory() / BuildingData::kSaveFileName);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(nlohmann::json::parse(text.str()).at("list").size(), 1u);
  // A start now finds the building, and the coins that were paid with it.
  const int32_t coins = game.State()["coins"].get<int32_t>();
  ASSERT_TRUE(game.game().Restart());
  game.Step();
  EXPECT_EQ(game.State()["records"].size(), 1u);
  EXPECT_GE(game.State()["coins"].get<int32_t>(), coins);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// However hard a player flings the island, zoomed in or not, cells of it stay in view.
TEST(PlanningSceneDrag, TheIslandCannotBeFlungOffTheScreen) {
  for (const glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(1688, 780)}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    SceneTestGame game(8);
    game.world().SetScreenSize(screen);
    game.Step(2);
    const glm::vec2 centre = screen * 0.5f;
    for (const float zoom : {0.0f, 100.0f}) {
      InputOf(game.world()).Move(centre);
      InputOf(game.world()).Scroll(zoom);
      game.Step();
      for (const glm::vec2 way : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1),
                                  glm::vec2(0.7f, 0.7f), glm::vec2(-0.7f, 0.7f)}) {
        for (int stroke = 0; stroke < 12; ++stroke) {
          InputOf(game.world()).Press(centre - way * screen * 0.4f);
          game.Step();
          InputOf(game.world()).Move(centre + way * screen * 0.4f);
          game.Step();
          InputOf(game.world()).Release();
          game.Step();
        }
        int inView = 0;
        for (int x = 0; x < 4; ++x)
          for (int y = 0; y < 4; ++y)
            inView += PlanningView::CellPoint(game.world(), {x, y}, nullptr) ? 1 : 0;
        EXPECT_GE(inView, 1) << "flung " << way.x << "," << way.y << " at zoom " << zoom;
        ASSERT_TRUE(game.Click(SceneNames::kFrameAllButton));
      }
    }
  }
}

}  // namespace
}  // namespace sky
