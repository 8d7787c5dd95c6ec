/*
 * Checks the window that shows a construction's result and acts on the player's choice. Show takes
 * a record and fills the labels. Confirm then puts that record into the city data, settles the
 * purchase and loads the planning scene, Continue closes the window, and Rebuild clears the tower
 * for another try. ResultScene builds the window by hand; tests that need a tower call
 * AddConstruction before the first step, and records come either from MakeRecord or from the
 * construction itself.
 */
#include "construction/completion_window_ui.h"

#include <gtest/gtest.h>

#include <array>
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

// The expected population follows from the blocks at ten each, while quality and actual population
// are free, so a test can pair values that no real tower would give. The cell is fixed at 2, 3,
// unlike the 4, 5 that AddConstruction selects.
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
    // The pause button sits on the canvas, outside the panel, so it can be clicked while the
    // window is closed.
    pauseButton = &Button(SceneNames::kPauseButton, canvas.transform());
    Entity& p = w.Create(SceneNames::kResultWindow, &canvas.transform());
    p.Add<UIRect>();
    p.Add<UIImage>();
    // Has to be set before the first Label call, which creates its text under this panel.
    panel = &p;
    blocksText = &Label(SceneNames::kResultBlocksText);
    qualityText = &Label(SceneNames::kResultQualityText);
    populationText = &Label(SceneNames::kResultPopulationText);
    profitText = &Label(SceneNames::kResultProfitText);
    confirmButton = &Button(SceneNames::kResultConfirmButton, p.transform());
    rebuildButton = &Button(SceneNames::kResultRebuildButton, p.transform());
    continueButton = &Button(SceneNames::kResultContinueButton, p.transform());
    titleText = &Label(SceneNames::kResultTitle);
    noteText = &Label(SceneNames::kResultNoteText);
    for (size_t i = 0; i < slots.size(); ++i) {
      Entity& slot = w.Create("Slot" + std::to_string(i), &p.transform());
      slot.Add<UIRect>();
      slots[i] = &slot.transform();
    }

    Entity& windowObject = w.Create("CompletionWindow");
    // The window is added first and linked afterwards. Tests therefore step the world once before
    // Show; that first step is also where the panel closes.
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
    window->titleText = Ref<UIText>(titleText);
    window->noteText = Ref<UIText>(noteText);
    // Tests name the slots by index: 0 is main, 1 wide, 2 left and 3 right.
    window->mainSlot = Ref<Transform>(slots[0]);
    window->wideSlot = Ref<Transform>(slots[1]);
    window->leftSlot = Ref<Transform>(slots[2]);
    window->rightSlot = Ref<Transform>(slots[3]);
  }

  // The construction controller with its tower and camera rig, for a pending construction of
  // `blocks` blocks.
  void AddConstruction(int32_t blocks) {
    World& w = city.world();
    // The construction reads its type, cell, planned blocks and population from the city data, so
    // these stand in for what the planning scene would have chosen.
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
    // A rebuild brings the drone back to this position and the camera to the one set below, so
    // they must be in place before the first step.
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
      // The score is added before the block, so the empty check recognises the first one: three
      // blocks give two scores. With the two lines swapped the first block would be scored too.
      if (!tower->placedBlocks.empty()) tower->blockQualities.push_back(quality);
      tower->placedBlocks.emplace_back(&block.transform());
    }
  }

  // Rounds to the nearest frame at 60 a second, so 0.6 gives 36 steps even if the float product
  // falls just short of 36.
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
  UIText* titleText = nullptr;
  UIText* noteText = nullptr;
  std::array<Transform*, 4> slots{};
  TowerManager* tower = nullptr;
  CameraAndDroneMover* rig = nullptr;
  ConstructionManager* manager = nullptr;
  Transform* drone = nullptr;
  Transform* camera = nullptr;

 private:
  // The text starts as "-", so a label that Show failed to fill stands out in a comparison.
  UIText& Label(const std::string& name) {
    Entity& o = city.world().Create(name, &panel->transform());
    o.Add<UIRect>();
    return o.Add<UIText>("-");
  }
  // Takes the parent as an argument because the pause button belongs to the canvas and the others
  // to the panel.
  UIButton& Button(const std::string& name, Transform& parent) {
    Entity& o = city.world().Create(name, &parent);
    o.Add<UIRect>();
    o.Add<UIImage>();
    return o.Add<UIButton>();
  }
};

TEST(CompletionWindowUI, StartsClosedAndShowFillsTheLabels) {
  // The income is population times quality times (type + 1), divided by ten: 77 x 0.77 / 10 = 5.9
  // for type 0 and three times that, 17.8, for type 2. The sixth case gives 0.01 and gets a second
  // decimal so that it does not read as zero.
  struct Case {
    int32_t type, blocks, quality, population;
    const char *blocksLabel, *qualityLabel, *populationLabel, *profitLabel;
  };
  // Ten blocks planned; the income in the one format every label of the game uses.
  const Case cases[] = {
      {0, 8, 77, 77, "8 / 10", "77%", "77", "5.9 / min"},
      {2, 8, 77, 77, "8 / 10", "77%", "77", "17.8 / min"},
      {0, 10, 100, 100, "10 / 10", "100%", "100", "10.0 / min"},
      {0, 10, 100, 0, "10 / 10", "100%", "0", "0.0 / min"},
      {0, 3, 0, 30, "3 / 10", "0%", "30", "0.0 / min"},
      {0, 1, 10, 1, "1 / 10", "10%", "1", "0.01 / min"},  // never "0.0" for a building that earns
      {8, 60, 50, 600, "60 / 10", "50%", "600", "270.0 / min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profitLabel);
    ResultScene scene;
    // The number after the slash comes from the city data, not from the record, which is why the
    // last case reads "60 / 10" without being capped.
    scene.data->blockCount = 10;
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
  // Both the type's multiplier, one more than INT_MAX, and its product with the population exceed
  // 32 bits. A wrapped result could turn negative, hence the look at the first character.
  scene.window->Show(MakeRecord(INT_MAX, 1, 100, INT_MAX));
  const std::string& text = scene.profitText->text();
  // Stops the test on a shorter text, for which the unsigned subtraction below would wrap and
  // substr would throw.
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text.substr(text.size() - 6), " / min");
  EXPECT_NE(text[0], '-');
}

TEST(CompletionWindowUI, OpenWindowKeepsItsRecordUntilContinueClosesIt) {
  ResultScene scene;
  scene.city.Step();
  auto first = MakeRecord(0, 8, 77, 77);
  auto second = MakeRecord(1, 4, 50, 20);
  scene.data->blockCount = 8;
  // Opened as a pause, since a finished result offers no Continue button to close it with.
  scene.window->Show(first, ResultKind::Paused);
  // While the window is open another Show is ignored as a whole: neither the record nor the labels
  // change.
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
  // The planned count of 8 is still the one in the city data; just the standing blocks come from
  // the new record.
  EXPECT_EQ(scene.blocksText->text(), "4 / 8");
}

TEST(CompletionWindowUI, ConfirmAddsTheShownRecordAsAFinishedPurchaseAndLoadsPlanning) {
  ResultScene scene;
  scene.city.Step();
  // Bought on credit in this run: balance 100, price 300.
  scene.city.prefs().SetInt("Coins", -200);
  // The balance before the purchase and the mark below are what a later start uses to refund a
  // construction that was broken off. Confirming has to remove both.
  scene.city.prefs().SetInt("PreConstructionCoins", 100);
  scene.city.prefs().SetInt("UnderConstruction", 1);
  scene.city.prefs().Save();
  auto record = MakeRecord(0, 8, 77, 77);
  scene.window->Show(record);

  scene.confirmButton->Click();
  // The scene is still there after the first click because the load waits for the next step, so a
  // repeated click does reach the window and must not add the building twice.
  scene.confirmButton->Click();  // a second click before the scene goes adds nothing
  ASSERT_EQ(scene.data->placedBuildings.size(), 1u);
  EXPECT_EQ(scene.data->placedBuildings[0], record) << "the very record, not a copy";
  EXPECT_TRUE(scene.panel->active()) << "the window ends with its scene";
  // Read from disk rather than from memory, since the restart below sees nothing but what was
  // saved.
  const PreferenceStore disk = scene.city.PrefsOnDisk();
  EXPECT_FALSE(disk.HasKey("UnderConstruction"));
  EXPECT_FALSE(disk.HasKey("PreConstructionCoins"));
  // Confirming pays 133 coins on top of the -200, which leaves the -67 that is checked again after
  // the restart.
  EXPECT_EQ(disk.GetInt("Coins"), -200 + 133);
  EXPECT_NE(ReadText(scene.city.SaveFile()).find("\"actualPopulation\": 77"), std::string::npos);

  // The load requested by the click takes place in this step.
  scene.city.Step();
  EXPECT_EQ(scene.city.world().sceneName(), SceneNames::kPlanningScene);
  EXPECT_EQ(BuildingData::Instance(), scene.data) << "the city data survives the load";

  // The next start refunds nothing: the building is paid for.
  scene.city.Restart();
  LogCapture log;
  scene.city.world().Create("CityData").Add<BuildingData>();
  scene.city.Step();
  // The text is Russian for "100 coins returned", the line a refund would log. The unchanged -67
  // below confirms that no coins moved either.
  EXPECT_EQ(log.Count(LogLevel::Info, "Возвращено 100 монет"), 0);
  EXPECT_EQ(scene.city.PrefsOnDisk().GetInt("Coins"), -67);
  ASSERT_NE(BuildingData::Instance(), nullptr);
  EXPECT_EQ(BuildingData::Instance()->placedBuildings.size(), 1u);
}

TEST(CompletionWindowUI, MissingPanelOrCityDataSaysNothing) {
  {
    // Without a panel the labels are still filled.
    ResultScene scene;
    // Cleared before the first step, so the window starts up without a panel as well as showing a
    // record without one.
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
  // Destroyed after Show, so the window holds a record but finds no city data to add it to when
  // the button is clicked.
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
  // Several steps pass so that a late reaction to the click, such as a rebuild or a scene load,
  // would be noticed.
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
  // Three of six blocks with scores of 0.8 give a quality of 80, which the pause halves to 40.
  scene.LandBlocks(3, 0.8f);

  // The pause opens the window within the click itself, with no step and no half-second wait as at
  // a regular finish.
  scene.pauseButton->Click();
  ASSERT_TRUE(scene.window->isOpen());
  auto paused = scene.window->shownRecord();
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(paused->blockCount, 3) << "the blocks that stand";
  EXPECT_EQ(paused->quality, 40) << "halved";
  EXPECT_EQ(paused->actualPopulation, 12) << "0.4 x 3/6 x 60";
  EXPECT_EQ(scene.qualityText->text(), "40%");
  EXPECT_EQ(scene.blocksText->text(), "3 / 6");

  scene.pauseButton->Click();  // while open: nothing changes
  EXPECT_EQ(scene.window->shownRecord(), paused);

  scene.confirmButton->Click();
  ASSERT_EQ(scene.data->placedBuildings.size(), 1u);
  // What was shown during the pause is what gets built: the very same record, with its halved
  // quality, goes into the city.
  EXPECT_EQ(scene.data->placedBuildings[0], paused);
  EXPECT_FALSE(scene.city.PrefsOnDisk().HasKey("UnderConstruction"));
}

// A finished construction is over: confirm it or rebuild it. A pause says it is one, goes on playing
// first, and says what finishing now gives.
TEST(CompletionWindowUI, TheWindowSaysWhatItIsOpenFor) {
  ResultScene scene;
  scene.data->blockCount = 10;
  scene.city.Step();
  // The record already carries the halved quality. The note repeats its 40% and 16 citizens as
  // they are and does not halve them again.
  scene.window->Show(MakeRecord(0, 4, 40, 16), ResultKind::Paused);
  EXPECT_EQ(scene.titleText->text(), "Paused");
  EXPECT_TRUE(scene.continueButton->entity().active());
  // The same three buttons move between slots by changing parent. With Continue in the main slot,
  // Confirm and Rebuild share the left and right ones; without it they take the main and wide
  // slots.
  EXPECT_EQ(scene.continueButton->transform().parent(), scene.slots[0]) << "going on is the main action";
  EXPECT_EQ(scene.confirmButton->transform().parent(), scene.slots[2]);
  EXPECT_EQ(scene.rebuildButton->transform().parent(), scene.slots[3]);
  EXPECT_EQ(scene.noteText->text(), "Finish now: the building ends here\nat half quality (40%, 16 citizens)");

  scene.continueButton->Click();
  scene.window->Show(MakeRecord(0, 10, 90, 90));
  EXPECT_EQ(scene.titleText->text(), "Building finished");
  EXPECT_FALSE(scene.continueButton->entity().active()) << "nothing to go on with";
  EXPECT_EQ(scene.confirmButton->transform().parent(), scene.slots[0]);
  EXPECT_EQ(scene.rebuildButton->transform().parent(), scene.slots[1]);
  EXPECT_EQ(scene.noteText->text(), "") << "every block stands";
  scene.continueButton->Click();
  // The panel is closed by hand here, because Show would otherwise keep the record of the
  // ten-block tower.
  scene.panel->SetActive(false);
  scene.window->Show(MakeRecord(0, 7, 90, 63));
  // The missed blocks are the plan less those that stand, 10 - 7 = 3, while the 70 is the record's
  // own expected population, seven blocks at ten each.
  EXPECT_EQ(scene.noteText->text(), "3 blocks missed: 63 of 70 citizens");
  // Each button fills its slot.
  EXPECT_EQ(scene.confirmButton->entity().Get<UIRect>()->ScreenRect().size,
            scene.slots[0]->entity().Get<UIRect>()->ScreenRect().size);
}

// A finished construction of which nothing stands has nothing to confirm and nothing to go on with:
// without an advertisement to pay for the rebuild it starts again all the same.
TEST(CompletionWindowUI, AFinishedConstructionOfWhichNothingStandsCanAlwaysStartAgain) {
  ResultScene scene;
  scene.AddConstruction(6);
  scene.city.Step();
  // Zero blocks is what lets Rebuild go ahead at once; the construction added above gives it a
  // manager to start again with.
  scene.window->Show(MakeRecord(1, 0, 100, 0));
  scene.rebuildButton->Click();
  EXPECT_FALSE(scene.panel->active()) << "started again";
  EXPECT_TRUE(scene.data->placedBuildings.empty());

  // With a block standing the rebuild waits for its advertisement, as always.
  scene.LandBlocks(1, 1.0f);
  scene.window->Show(MakeRecord(1, 1, 100, 10));
  // One standing block is enough to bring the condition back, so the same click now leaves the
  // window open.
  scene.rebuildButton->Click();
  EXPECT_TRUE(scene.panel->active());
}

TEST(CompletionWindowUI, AResultThatHousesNobodyIsNotConfirmed) {
  ResultScene scene;
  scene.city.Step();
  // One block stands here, but the population is 0, and that alone must stop the confirmation: no
  // building is added and no scene is loaded.
  scene.window->Show(MakeRecord(0, 1, 50, 0), ResultKind::Paused);
  scene.confirmButton->Click();
  scene.city.Step();
  EXPECT_TRUE(scene.data->placedBuildings.empty());
  EXPECT_EQ(scene.city.world().sceneName(), "");
}

TEST(CompletionWindowUI, RebuildCancelsPendingFinishingRunsAndStartsAnEmptyTower) {
  ResultScene scene;
  scene.AddConstruction(3);
  scene.city.Step();
  // Three landed blocks meet the plan of three, so the construction ends by itself once the world
  // steps.
  scene.LandBlocks(3, 1.0f);
  // Every frame of the ended construction starts a finishing run that shows the result 0.5 s later.
  scene.StepSeconds(0.6f);
  ASSERT_TRUE(scene.window->isOpen());
  auto oldRecord = scene.window->shownRecord();
  // The window opened with the first run to finish, and those begun in later frames are still
  // waiting. They are what the rebuild has to cancel.
  ASSERT_GT(scene.manager->PendingRoutines(), 0);
  // Moved away from their starting points, as a growing tower would do, so that the return can be
  // seen.
  scene.drone->SetPosition({1.0f, 12.0f, 0.0f});
  scene.camera->SetPosition({3.0f, 9.0f, -20.0f});

  // Called directly, since the button would wait for an advertisement while blocks are standing.
  scene.window->Rebuild();
  EXPECT_FALSE(scene.panel->active());
  EXPECT_TRUE(scene.tower->placedBlocks.empty());
  EXPECT_TRUE(scene.tower->blockQualities.empty());
  EXPECT_EQ(scene.drone->position(), glm::vec3(0.0f, 8.0f, 0.0f));
  EXPECT_EQ(scene.camera->position(), glm::vec3(0.0f, 5.0f, -10.0f));
  // A run left over would open the window on the empty tower half a second into the new
  // construction.
  EXPECT_EQ(scene.manager->PendingRoutines(), 0);

  // Twice the half-second delay, enough for any surviving run to show itself and for the old block
  // entities to be removed.
  scene.StepSeconds(1.0f);
  EXPECT_FALSE(scene.window->isOpen()) << "no run of the old tower reaches the window";
  EXPECT_EQ(scene.city.world().FindByName("Block"), nullptr) << "the old blocks are gone";
  EXPECT_TRUE(scene.data->placedBuildings.empty()) << "a rebuild adds nothing";
  EXPECT_EQ(scene.data->blockCount, 3) << "the same construction";

  // The next end of the construction opens the window with a new record.
  scene.LandBlocks(3, 0.5f);
  // The plan is met again, so the manager must be able to finish a second time after a rebuild,
  // now with a quality of 50 from the new scores alone.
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
  // Capturing starts just before the call, so the single error counted belongs to Rebuild.
  LogCapture log;
  scene.window->Rebuild();
  EXPECT_EQ(log.ErrorCount(), 1);
  // With no construction to restart, the window stays open and its result can still be confirmed.
  EXPECT_TRUE(scene.panel->active());
}

TEST(CompletionWindowUI, SecondWindowRemovesItself) {
  ResultScene scene;
  Entity& extra = scene.city.world().Create("SecondWindow");
  extra.Add<CompletionWindowUI>();
  // The extra entity is marked destroyed as soon as the component is added, without a step, and
  // the first window stays the shared instance.
  EXPECT_TRUE(extra.destroyed());
  EXPECT_EQ(CompletionWindowUI::Instance(), scene.window);
}

}  // namespace
}  // namespace sky
