#include "construction/completion_window_ui.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "city_data/building_data.h"
#include "construction/construction_manager.h"
#include "construction/tower_manager.h"
#include "construction_view/camera_and_drone_mover.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "support/city_test_world.h"
#include "support/scene_parts.h"

namespace sky {
namespace {

using testing::AddCityData;
using testing::CityTestWorld;
using testing::ReadText;

PlacedBuildingRecordPtr MakeRecord(int32_t type, int32_t blocks, int32_t quality, int32_t population) {
  auto r = std::make_shared<PlacedBuildingRecord>();
  r->buildingTypeIndex = type;
  r->gridX = 2;
  r->gridZ = 3;
  r->blockCount = blocks;
  r->quality = quality;
  r->expectedPopulation = blocks * 10;
  r->actualPopulation = population;
  return r;
}

// A construction scene cut down to the result window, the city data and (on demand) the construction
// controller, its tower and the camera rig.
class ResultScene {
 public:
  ResultScene() { Build(); }

  void Build() {
    World& w = city.world();
    w.RegisterScene(SceneNames::kPlanningScene, [](World& planning) { planning.Create("PlanningMarker"); });
    data = &AddCityData(w);

    Entity& canvas = w.Create("Canvas");
    canvas.Add<Canvas>();
    canvas.Add<UIRect>();
    pauseButton = &Button(SceneNames::kPauseButton, canvas.transform());
    Entity& p = w.Create(SceneNames::kResultWindow, &canvas.transform());
    p.Add<UIRect>();
    p.Add<UIImage>();
    panel = &p;
    blocksText = &Label(SceneNames::kResultBlocksText);
    qualityText = &Label(SceneNames::kResultQualityText);
    populationText = &Label(SceneNames::kResultPopulationText);
    profitText = &Label(SceneNames::kResultProfitText);
    confirmButton = &Button(SceneNames::kResultConfirmButton, p.transform());
    rebuildButton = &Button(SceneNames::kResultRebuildButton, p.transform());
    continueButton = &Button(SceneNames::kResultContinueButton, p.transform());

    Entity& windowObject = w.Create("CompletionWindow");
    window = &windowObject.Add<CompletionWindowUI>();
    window->panel = Ref<Entity>(&p);
    window->blocksText = Ref<UIText>(blocksText);
    window->qualityText = Ref<UIText>(qualityText);
    window->populationText = Ref<UIText>(populationText);
    window->profitText = Ref<UIText>(profitText);
    window->confirmButton = Ref<UIButton>(confirmButton);
    window->rebuildButton = Ref<UIButton>(rebuildButton);
    window->continueButton = Ref<UIButton>(continueButton);
    window->pauseButton = Ref<UIButton>(pauseButton);
  }

  // The construction controller with its tower and camera rig, for a pending construction of
  // `blocks` blocks.
  void AddConstruction(int32_t blocks) {
    World& w = city.world();
    data->selectedBuildingTypeIndex = 1;
    data->selectedGridX = 4;
    data->selectedGridY = 5;
    data->blockCount = blocks;
    data->expectedPopulation = blocks * 10;

    Entity& towerObject = w.Create("Tower");
    Entity& root = w.Create("TowerRoot");
    tower = &towerObject.Add<TowerManager>();
    tower->towerRoot = Ref<Transform>(&root.transform());

    drone = &w.Create(SceneNames::kDrone).transform();
    drone->SetPosition({0.0f, 8.0f, 0.0f});
    Entity& cameraObject = w.Create("Camera");
    cameraObject.Add<Camera>();
    camera = &cameraObject.transform();
    camera->SetPosition({0.0f, 5.0f, -10.0f});
    Entity& rigObject = w.Create("Rig");
    rig = &rigObject.Add<CameraAndDroneMover>();
    rig->droneTransform = Ref<Transform>(drone);
    rig->cameraTransform = Ref<Transform>(camera);
    rig->towerRoot = Ref<Transform>(&root.transform());

    manager = &w.Create("ConstructionManager").Add<ConstructionManager>();
    manager->towerManager = Ref<TowerManager>(tower);
    manager->completionWindowUI = Ref<CompletionWindowUI>(window);
  }

  // Blocks that landed on the tower, scored as given (the first block carries no score).
  void LandBlocks(int count, float quality) {
    Transform* root = tower->towerRoot.get();
    for (int i = 0; i < count; ++i) {
      Entity& block = city.world().Create("Block", root);
      if (!tower->placedBlocks.empty()) tower->blockQualities.push_back(quality);
      tower->placedBlocks.emplace_back(&block.transform());
    }
  }

  void StepSeconds(float seconds) { city.Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  CityTestWorld city;
  BuildingData* data = nullptr;
  CompletionWindowUI* window = nullptr;
  Entity* panel = nullptr;
  UIText* blocksText = nullptr;
  UIText* qualityText = nullptr;
  UIText* populationText = nullptr;
  UIText* profitText = nullptr;
  UIButton* confirmButton = nullptr;
  UIButton* rebuildButton = nullptr;
  UIButton* continueButton = nullptr;
  UIButton* pauseButton = nullptr;
  TowerManager* tower = nullptr;
  CameraAndDroneMover* rig = nullptr;
  ConstructionManager* manager = nullptr;
  Transform* drone = nullptr;
  Transform* camera = nullptr;

 private:
  UIText& Label(const std::string& name) {
    Entity& o = city.world().Create(name, &panel->transform());
    o.Add<UIRect>();
    return o.Add<UIText>("-");
  }
  UIButton& Button(const std::string& name, Transform& parent) {
    Entity& o = city.world().Create(name, &parent);
    o.Add<UIRect>();
    o.Add<UIImage>();
    return o.Add<UIButton>();
  }
};

TEST(CompletionWindowUI, StartsClosedAndShowFillsTheLabels) {
  struct Case {
    int32_t type, blocks, quality, population;
    const char *blocksLabel, *qualityLabel, *populationLabel, *profitLabel;
  };
  const Case cases[] = {
      {0, 8, 77, 77, "8", "77%", "77", "5.93 / min"},
      {2, 8, 77, 77, "8", "77%", "77", "17.79 / min"},
      {0, 10, 100, 100, "10", "100%", "100", "10.00 / min"},
      {0, 10, 100, 0, "10", "100%", "0", "0.00 / min"},
      {0, 3, 0, 30, "3", "0%", "30", "0.00 / min"},
      {8, 60, 50, 600, "60", "50%", "600", "270.00 / min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profitLabel);
    ResultScene scene;
    scene.city.Step();
    EXPECT_FALSE(scene.panel->active());
    EXPECT_FALSE(scene.window->isOpen());
    auto record = MakeRecord(c.type, c.blocks, c.quality, c.population);
    scene.window->Show(record);
    EXPECT_TRUE(scene.panel->active());
    EXPECT_EQ(scene.window->shownRecord(), record);
    EXPECT_EQ(scene.blocksText->text(), c.blocksLabel);
    EXPECT_EQ(scene.qualityText->text(), c.qualityLabel);
    EXPECT_EQ(scene.populationText->text(), c.populationLabel);
    EXPECT_EQ(scene.profitText->text(), c.profitLabel);
  }
}

TEST(CompletionWindowUI, HugeTypeIndexDoesNotOverflow) {
  ResultScene scene;
  scene.city.Step();
  scene.window->Show(MakeRecord(INT_MAX, 1, 100, INT_MAX));
  const std::string& text = scene.profitText->text();
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text.substr(text.size() - 6), " / min");
  EXPECT_NE(text[0], '-');
}

TEST(CompletionWindowUI, OpenWindowKeepsItsRecordUntilContinueClosesIt) {
  ResultScene scene;
  scene.city.Step();
  auto first = MakeRecord(0, 8, 77, 77);
  auto second = MakeRecord(1, 4, 50, 20);
  scene.window->Show(first);
  scene.window->Show(second);
  EXPECT_EQ(scene.window->shownRecord(), first);
  EXPECT_EQ(scene.qualityText->text(), "77%");

  scene.continueButton->Click();
  EXPECT_FALSE(scene.panel->active());
  EXPECT_EQ(scene.window->shownRecord(), first) << "kept until the next Show";

  scene.window->Show(second);
  EXPECT_TRUE(scene.panel->active());
  EXPECT_EQ(scene.window->shownRecord(), second);
  EXPECT_EQ(scene.qualityText->text(), "50%");
  EXPECT_EQ(scene.blocksText->text(), "4");
}

TEST(CompletionWindowUI, ConfirmAddsTheShownRecordAsAFinishedPurchaseAndLoadsPlanning) {
  ResultScene scene;
  scene.city.Step();
  // Bought on credit in this run: balance 100, price 300.
  scene.city.prefs().SetInt("Coins", -200);
  scene.city.prefs().SetInt("PreConstructionCoins", 100);
  scene.city.prefs().SetInt("UnderConstruction", 1);
  scene.city.prefs().Save();
  auto record = MakeRecord(0, 8, 77, 77);
  scene.window->Show(record);

  scene.confirmButton->Click();
  scene.confirmButton->Click();  // a second click before the scene goes adds nothing
  ASSERT_EQ(scene.data->placedBuildings.size(), 1u);
  EXPECT_EQ(scene.data->placedBuildings[0], record) << "the very record, not a copy";
  EXPECT_TRUE(scene.panel->active()) << "the window ends with its scene";
  const PreferenceStore disk = scene.city.PrefsOnDisk();
  EXPECT_FALSE(disk.HasKey("UnderConstruction"));
  EXPECT_FALSE(disk.HasKey("PreConstructionCoins"));
  EXPECT_EQ(disk.GetInt("Coins"), -200 + 133);
  EXPECT_NE(ReadText(scene.city.SaveFile()).find("\"actualPopulation\": 77"), std::string::npos);

  scene.city.Step();
  EXPECT_EQ(scene.city.world().sceneName(), SceneNames::kPlanningScene);
  EXPECT_EQ(BuildingData::Instance(), scene.data) << "the city data survives the load";

  // The next start refunds nothing: the building is paid for.
  scene.city.Restart();
  LogCapture log;
  scene.city.world().Create("CityData").Add<BuildingData>();
  scene.city.Step();
  EXPECT_EQ(log.Count(LogLevel::Info, "Возвращено 100 монет"), 0);
  EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("Coins"), -67);
  ASSERT_NE(BuildingData::Instance(), nullptr);
  EXPECT_EQ(BuildingData::Instance()->placedBuildings.size(), 1u);
}

TEST(CompletionWindowUI, MissingPanelOrCityDataSaysNothing) {
  {
    // Without a panel the labels are still filled.
    ResultScene scene;
    scene.window->panel.reset();
    LogCapture log;
    scene.city.Step();
    scene.window->Show(MakeRecord(0, 8, 77, 77));
    EXPECT_EQ(scene.qualityText->text(), "77%");
    EXPECT_EQ(log.ErrorCount(), 0);
  }
  // Without city data the confirmation still returns to the planning scene.
  ResultScene scene;
  scene.city.Step();
  scene.window->Show(MakeRecord(0, 8, 77, 77));
  scene.city.world().Destroy(*scene.city.world().FindByName("CityData"));
  LogCapture log;
  scene.confirmButton->Click();
  scene.city.Step();
  EXPECT_EQ(scene.city.world().sceneName(), SceneNames::kPlanningScene);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(CompletionWindowUI, RebuildButtonWithoutAdvertisementLeavesTheWindowAsItIs) {
  ResultScene scene;
  scene.city.Step();
  auto record = MakeRecord(0, 8, 77, 77);
  scene.window->Show(record);
  scene.rebuildButton->Click();
  scene.city.Step(5);
  EXPECT_TRUE(scene.panel->active());
  EXPECT_EQ(scene.window->shownRecord(), record);
  EXPECT_TRUE(scene.data->placedBuildings.empty());
  EXPECT_EQ(scene.city.world().sceneName(), "");
}

TEST(CompletionWindowUI, PauseShowsTheUnfinishedTowerAndConfirmAddsIt) {
  ResultScene scene;
  scene.AddConstruction(6);
  scene.city.Step();
  scene.city.prefs().SetInt("UnderConstruction", 1);
  scene.city.prefs().SetInt("PreConstructionCoins", 100);
  scene.city.prefs().Save();
  scene.LandBlocks(3, 0.8f);

  scene.pauseButton->Click();
  ASSERT_TRUE(scene.window->isOpen());
  auto paused = scene.window->shownRecord();
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(paused->blockCount, 2) << "the scored blocks";
  EXPECT_EQ(paused->quality, 40) << "halved";
  EXPECT_EQ(scene.qualityText->text(), "40%");

  scene.pauseButton->Click();  // while open: nothing changes
  EXPECT_EQ(scene.window->shownRecord(), paused);

  scene.confirmButton->Click();
  ASSERT_EQ(scene.data->placedBuildings.size(), 1u);
  EXPECT_EQ(scene.data->placedBuildings[0], paused);
  EXPECT_FALSE(scene.city.PrefsOnDisk().HasKey("UnderConstruction"));
}

TEST(CompletionWindowUI, RebuildCancelsPendingFinishingRunsAndStartsAnEmptyTower) {
  ResultScene scene;
  scene.AddConstruction(3);
  scene.city.Step();
  scene.LandBlocks(3, 1.0f);
  // Every frame of the ended construction starts a finishing run that shows the result 0.5 s later.
  scene.StepSeconds(0.6f);
  ASSERT_TRUE(scene.window->isOpen());
  auto oldRecord = scene.window->shownRecord();
  ASSERT_GT(scene.manager->PendingRoutines(), 0);
  scene.drone->SetPosition({1.0f, 12.0f, 0.0f});
  scene.camera->SetPosition({3.0f, 9.0f, -20.0f});

  scene.window->Rebuild();
  EXPECT_FALSE(scene.panel->active());
  EXPECT_TRUE(scene.tower->placedBlocks.empty());
  EXPECT_TRUE(scene.tower->blockQualities.empty());
  EXPECT_EQ(scene.drone->position(), glm::vec3(0.0f, 8.0f, 0.0f));
  EXPECT_EQ(scene.camera->position(), glm::vec3(0.0f, 5.0f, -10.0f));
  EXPECT_EQ(scene.manager->PendingRoutines(), 0);

  scene.StepSeconds(1.0f);
  EXPECT_FALSE(scene.window->isOpen()) << "no run of the old tower reaches the window";
  EXPECT_EQ(scene.city.world().FindByName("Block"), nullptr) << "the old blocks are gone";
  EXPECT_TRUE(scene.data->placedBuildings.empty()) << "a rebuild adds nothing";
  EXPECT_EQ(scene.data->blockCount, 3) << "the same construction";

  // The next end of the construction opens the window with a new record.
  scene.LandBlocks(3, 0.5f);
  scene.StepSeconds(0.6f);
  ASSERT_TRUE(scene.window->isOpen());
  EXPECT_NE(scene.window->shownRecord(), oldRecord);
  EXPECT_EQ(scene.window->shownRecord()->quality, 50);
  EXPECT_EQ(scene.window->shownRecord()->gridX, 4);
  EXPECT_EQ(scene.window->shownRecord()->gridZ, 5);
}

TEST(CompletionWindowUI, RebuildWithoutConstructionIsAnErrorLineOnly) {
  ResultScene scene;
  scene.city.Step();
  auto record = MakeRecord(0, 8, 77, 77);
  scene.window->Show(record);
  LogCapture log;
  scene.window->Rebuild();
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(scene.panel->active());
}

TEST(CompletionWindowUI, SecondWindowRemovesItself) {
  ResultScene scene;
  Entity& extra = scene.city.world().Create("SecondWindow");
  extra.Add<CompletionWindowUI>();
  EXPECT_TRUE(extra.destroyed());
  EXPECT_EQ(CompletionWindowUI::Instance(), scene.window);
}

}  // namespace
}  // namespace sky
