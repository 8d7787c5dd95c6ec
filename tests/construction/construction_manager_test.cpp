#include "construction/construction_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/construction_test_scene.h"
#include "platform/core/log.h"

namespace sky {
namespace {

using testing::ConstructionPlan;
using testing::ConstructionTestScene;
using testing::kBlack;
using testing::kLifeColors;

// Frames from a call between frames to the frame in which its 0.5 s wait is over.
constexpr int kFinishFrames = 30;

TEST(ConstructionManager, SetUpHandsThePlanToTheSpawner) {
  struct Case {
    int32_t blockCount;
    int32_t typeIndex;
    int32_t middleBlocks;
  };
  for (const Case c : {Case{10, 0, 8}, Case{3, 2, 1}, Case{2, 0, 0}, Case{1, 1, 0}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.blockCount);
    ConstructionTestScene scene(ConstructionPlan{.blockCount = c.blockCount, .typeIndex = c.typeIndex});
    scene.Step();
    EXPECT_EQ(scene.manager->totalBlocks, c.blockCount);
    EXPECT_EQ(scene.rig.spawner->currentBuildingIndex, c.typeIndex);
    EXPECT_EQ(scene.rig.spawner->middleBlockCount, c.middleBlocks);
    EXPECT_EQ(scene.slider->maxValue(), static_cast<float>(c.blockCount));
    EXPECT_EQ(scene.slider->value(), 0.0f);
    // The drone's set-up hung the first block of that type after the controller's set-up.
    EXPECT_EQ(scene.rig.spawner->currentStage, 1);
  }
  // A nonsense plan far below zero still gives no middle blocks, without wrapping around.
  ConstructionTestScene scene(ConstructionPlan{.blockCount = INT32_MIN});
  scene.Step();
  EXPECT_EQ(scene.rig.spawner->middleBlockCount, 0);
  EXPECT_TRUE(scene.manager->done);
}

TEST(ConstructionManager, SetUpClearsWhateverStoodUnderTheTowerRoot) {
  ConstructionTestScene scene(ConstructionPlan{.leftoverBlocks = 3});
  scene.tower->placedBlocks.push_back(Ref<Transform>(scene.towerRoot->child(0)));
  scene.Step();
  EXPECT_TRUE(scene.tower->placedBlocks.empty());
  EXPECT_EQ(scene.towerRoot->childCount(), 0u);
  EXPECT_EQ(scene.world().FindByName("Leftover0"), nullptr);
}

TEST(ConstructionManager, PlanOfNoBlocksEndsInTheFirstFrame) {
  ConstructionTestScene scene(ConstructionPlan{.blockCount = 0});
  scene.Step();
  EXPECT_TRUE(scene.manager->done);
  EXPECT_FALSE(scene.window->isOpen());
  scene.StepSeconds(0.5);
  ASSERT_TRUE(scene.window->isOpen());
  EXPECT_EQ(scene.window->shownRecord()->blockCount, 0);
  EXPECT_EQ(scene.window->shownRecord()->quality, 100);
}

TEST(ConstructionManager, MissesDarkenLivesFromTheTopAndTheMissAfterTheLastLifeEnds) {
  ConstructionTestScene scene;
  scene.Step();
  const glm::vec4 r = kLifeColors[0], g = kLifeColors[1], b = kLifeColors[2];
  EXPECT_EQ(scene.LifeColors(), (std::vector<glm::vec4>{r, g, b}));

  const std::vector<std::vector<glm::vec4>> afterMiss = {
      {r, g, kBlack}, {r, kBlack, kBlack}, {kBlack, kBlack, kBlack}, {kBlack, kBlack, kBlack}};
  LogCapture log;
  for (int miss = 1; miss <= 4; ++miss) {
    SCOPED_TRACE(miss);
    scene.manager->OnMiss();
    EXPECT_EQ(scene.manager->missCount, miss);
    EXPECT_TRUE(log.ContainsInfo("Промах #" + std::to_string(miss) + "/3"));
    EXPECT_EQ(scene.LifeColors(), afterMiss[miss - 1]);
    EXPECT_EQ(scene.manager->done, miss == 4);
    scene.Step();
  }
  EXPECT_EQ(scene.manager->PendingRoutines(), 1);
  scene.StepSeconds(0.5);
  EXPECT_TRUE(scene.window->isOpen());
}

TEST(ConstructionManager, LifeGivenBackRelightsTheImageTheMissDarkened) {
  ConstructionTestScene scene;
  scene.Step();
  LogCapture log;
  scene.manager->AddHealth();  // nothing to give back yet
  EXPECT_EQ(scene.manager->missCount, 0);
  EXPECT_FALSE(log.ContainsInfo("Добавлена жизнь — минус один промах"));

  scene.manager->OnMiss();
  scene.manager->OnMiss();
  scene.manager->AddHealth();
  EXPECT_EQ(scene.manager->missCount, 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "Добавлена жизнь — минус один промах"), 1);
  EXPECT_EQ(scene.LifeColors(), (std::vector<glm::vec4>{kLifeColors[0], kLifeColors[1], kBlack}));
}

TEST(ConstructionManager, ImagesBeyondTheLivesStayBlack) {
  ConstructionTestScene scene(ConstructionPlan{.lifeImageCount = 5});
  scene.manager->maxMisses = 3;
  scene.Step();
  EXPECT_EQ(scene.LifeColors(),
            (std::vector<glm::vec4>{kLifeColors[0], kLifeColors[1], kLifeColors[2], kBlack, kBlack}));
  // The colours kept are the scene's, so a life given back returns in its own colour.
  ASSERT_EQ(scene.manager->originalLifeColors.size(), 5u);
  EXPECT_EQ(scene.manager->originalLifeColors[4], kLifeColors[4]);
}

// What a tower is worth: the blocks that stand out of those planned, their average quality, and the
// citizens = quality x (standing / planned) x expected population, both rounded half to even. Missing
// a block on purpose never pays: what does not stand houses nobody.
TEST(ConstructionManager, ScoreCountsWhatStands) {
  struct Case {
    int32_t planned;
    int32_t standing;
    float average;
    bool paused;
    int32_t blocks;
    int32_t quality;
    int32_t population;
  };
  const Case cases[] = {
      {10, 10, 2.3f / 3.0f, false, 10, 77, 77},  // all standing: the plain average
      {10, 1, 1.0f, false, 1, 100, 10},          // one block after four misses: a tenth of the citizens
      {15, 10, 0.7f, false, 10, 70, 70},         // 0.7 x 10/15 x 150: a careful tower beats it
      {10, 10, 0.825f, false, 10, 82, 82},       // 82.5 goes to the even neighbour
      {10, 10, 0.835f, false, 10, 84, 84},       // 83.5 likewise
      {10, 5, 0.5f, false, 5, 50, 25},
      {10, 0, 1.0f, false, 0, 100, 0},  // nothing stands: no citizens
      {1, 2, 1.0f, false, 1, 100, 10},  // a plan of one hangs a roof too: never more than planned
      {0, 0, 1.0f, false, 0, 100, 0},   // an empty plan
      {10, 5, 0.8f, true, 5, 40, 20},   // paused: halved while blocks are to come
      {10, 0, 1.0f, true, 0, 50, 0},
      {3, 3, 1.0f, true, 3, 100, 30},  // paused with every block there: not halved
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.planned << " planned, " << c.standing << " standing");
    const ConstructionManager::Score score =
        ConstructionManager::ScoreOf(c.planned, c.standing, c.average, c.planned * 10, c.paused);
    EXPECT_EQ(score.blocks, c.blocks);
    EXPECT_EQ(score.quality, c.quality);
    EXPECT_EQ(score.population, c.population);
  }
}

TEST(ConstructionManager, FinishedRecordScoresTheBlocksThatStandAndCarriesThePendingSite) {
  ConstructionTestScene scene(
      ConstructionPlan{.blockCount = 6, .typeIndex = 2, .gridX = 5, .gridY = 7, .expectedPopulation = 60});
  scene.Step();
  scene.AddPlacedBlock(glm::vec3(0.0f, 0.5f, 0.0f));
  scene.AddPlacedBlock(glm::vec3(0.0f, 1.5f, 0.0f));
  scene.AddPlacedBlock(glm::vec3(0.0f, 2.5f, 0.0f));
  scene.tower->blockQualities = {1.0f, 0.5f};
  scene.manager->OnMiss();
  scene.manager->Finish();
  scene.Step(kFinishFrames);
  ASSERT_TRUE(scene.window->isOpen());
  const PlacedBuildingRecord& record = *scene.window->shownRecord();
  EXPECT_EQ(record.buildingTypeIndex, 2);
  EXPECT_EQ(record.gridX, 5);
  EXPECT_EQ(record.gridZ, 7);
  EXPECT_EQ(record.blockCount, 3);  // what stands, not what was planned
  EXPECT_EQ(record.quality, 75);
  EXPECT_EQ(record.expectedPopulation, 60);
  EXPECT_EQ(record.actualPopulation, 22);  // 0.75 x 3/6 x 60 = 22.5, to the even neighbour
  EXPECT_EQ(record.coins, 0);
  EXPECT_EQ(record.pendingCost, 0);
  EXPECT_EQ(scene.window->shownKind(), ResultKind::Finished);
}

// The marks of the paid construction stay until its building is confirmed: a game stopped with the
// result window open has built nothing yet.
TEST(ConstructionManager, FinishWaitsHalfASecondThenShowsTheResultAndFramesTheTowerKeepingTheMarks) {
  ConstructionTestScene scene;
  scene.Step();
  scene.prefs().SetInt("UnderConstruction", 1);
  scene.prefs().SetInt("PreConstructionCoins", 500);
  scene.prefs().SetInt("Coins", 20);
  scene.manager->Finish();
  scene.Step(kFinishFrames - 1);
  EXPECT_FALSE(scene.window->isOpen());
  EXPECT_TRUE(scene.prefs().HasKey("UnderConstruction"));
  scene.Step();
  EXPECT_TRUE(scene.window->isOpen());
  EXPECT_TRUE(scene.prefs().HasKey("UnderConstruction"));
  EXPECT_TRUE(scene.prefs().HasKey("PreConstructionCoins"));
  EXPECT_TRUE(scene.mover->shouldMove);
  EXPECT_EQ(scene.mover->moveSpeed, 24.0f);
}

TEST(ConstructionManager, MissingResultWindowOrCityDataIsSkippedWithoutAWord) {
  {
    // No window linked: the finishing run still frames the tower.
    ConstructionTestScene scene;
    scene.manager->completionWindowUI.reset();
    LogCapture log;
    scene.Step();
    scene.prefs().SetInt("UnderConstruction", 1);
    scene.manager->PauseAndShowStatus();
    EXPECT_TRUE(scene.manager->done);
    scene.manager->Finish();
    scene.Step(kFinishFrames);
    EXPECT_FALSE(scene.window->isOpen());
    EXPECT_TRUE(scene.prefs().HasKey("UnderConstruction"));
    EXPECT_TRUE(scene.mover->shouldMove);
    EXPECT_EQ(log.ErrorCount(), 0);
  }
  // No city data: there is nothing to build, and nothing is said about it.
  ConstructionTestScene scene;
  Entity* city = scene.world().FindByName("CityData");
  ASSERT_NE(city, nullptr);
  scene.world().Destroy(*city);
  LogCapture log;
  scene.Step();
  scene.manager->PauseAndShowStatus();
  scene.StepSeconds(1.0);
  EXPECT_FALSE(scene.window->isOpen());
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(ConstructionManager, PauseShowsTheStandingTowerWithHalvedQualityAtOnce) {
  ConstructionTestScene scene(ConstructionPlan{.blockCount = 10, .expectedPopulation = 100});
  scene.Step();
  scene.prefs().SetInt("UnderConstruction", 1);
  for (int i = 0; i < 5; ++i) scene.AddPlacedBlock(glm::vec3(0.0f, 0.5f + i, 0.0f));
  scene.tower->blockQualities = {0.8f, 0.8f, 0.8f, 0.8f};
  scene.manager->PauseAndShowStatus();
  EXPECT_TRUE(scene.manager->done);
  ASSERT_TRUE(scene.window->isOpen());  // at once, without the wait
  EXPECT_EQ(scene.window->shownKind(), ResultKind::Paused);
  const PlacedBuildingRecord& record = *scene.window->shownRecord();
  EXPECT_EQ(record.blockCount, 5);
  EXPECT_EQ(record.quality, 40);
  EXPECT_EQ(record.actualPopulation, 20);  // 0.4 x (5/10 x 100)
  EXPECT_EQ(record.expectedPopulation, 100);
  EXPECT_EQ(record.gridX, 3);
  EXPECT_EQ(record.gridZ, 4);
  // The pause leaves the credit marks and the camera alone.
  EXPECT_TRUE(scene.prefs().HasKey("UnderConstruction"));
  EXPECT_FALSE(scene.mover->shouldMove);
  EXPECT_EQ(scene.manager->PendingRoutines(), 0);
}

TEST(ConstructionManager, HeldEndConditionStartsARunEveryFrameAndReopensAClosedWindow) {
  ConstructionTestScene scene(ConstructionPlan{.blockCount = 2});
  scene.Step();
  scene.AddPlacedBlock(glm::vec3(0.0f, 0.5f, 0.0f));
  scene.tower->blockQualities = {};
  scene.manager->OnMiss();  // 1 placed + 1 missed = 2 planned
  scene.Step(5);
  EXPECT_TRUE(scene.manager->done);
  EXPECT_EQ(scene.manager->PendingRoutines(), 5);
  EXPECT_FLOAT_EQ(scene.slider->value(), 1.0f);

  // The first run started in the first of those frames.
  scene.Step(kFinishFrames - 5);
  EXPECT_FALSE(scene.window->isOpen());
  scene.Step();
  ASSERT_TRUE(scene.window->isOpen());
  const PlacedBuildingRecordPtr first = scene.window->shownRecord();
  // Later runs find the window open and change nothing.
  scene.Step(3);
  EXPECT_EQ(scene.window->shownRecord(), first);

  scene.panel->SetActive(false);  // the continue button
  scene.tower->blockQualities = {0.5f};
  scene.Step();
  ASSERT_TRUE(scene.window->isOpen());
  EXPECT_NE(scene.window->shownRecord(), first);
  EXPECT_EQ(scene.window->shownRecord()->quality, 50);
}

TEST(ConstructionManager, LifeGivenBackKeepsTheSumBelowThePlan) {
  ConstructionTestScene scene(ConstructionPlan{.blockCount = 2});
  scene.Step();
  scene.AddPlacedBlock(glm::vec3(0.0f, 0.5f, 0.0f));
  scene.manager->OnMiss();
  scene.manager->AddHealth();
  scene.Step(3);
  EXPECT_FALSE(scene.manager->done);
  EXPECT_EQ(scene.manager->PendingRoutines(), 0);
}

TEST(ConstructionManager, StartNewBuildingRestartsTheSameConstructionFromAnEmptyTower) {
  ConstructionTestScene scene(ConstructionPlan{.blockCount = 6, .typeIndex = 1});
  scene.Step();
  Transform& placed = scene.AddPlacedBlock(glm::vec3(0.0f, 0.5f, 0.0f));
  scene.AddPlacedBlock(glm::vec3(0.1f, 1.5f, 0.3f));
  scene.tower->EvaluateBlockPlacement(*scene.tower->placedBlocks.back());
  const float sway = scene.tower->shakeAmplitude();
  ASSERT_NE(sway, 1.0f);
  scene.tower->blockQualities = {0.7f};
  scene.manager->OnMiss();
  scene.manager->OnMiss();
  scene.manager->PauseAndShowStatus();
  scene.rig.drone->SetState(DroneState::MovingTo4);
  if (Entity* hanging = scene.rig.spawner->GetCurrentBlock()) scene.world().Destroy(*hanging);
  scene.rig.spawner->currentStage = 4;

  scene.manager->StartNewBuilding();
  EXPECT_TRUE(scene.tower->placedBlocks.empty());
  EXPECT_TRUE(scene.tower->blockQualities.empty());
  EXPECT_TRUE(placed.entity().destroyed());
  EXPECT_EQ(scene.rig.drone->currentState, DroneState::MovingTo2);
  EXPECT_EQ(scene.rig.spawner->currentStage, 1);
  ASSERT_NE(scene.rig.spawner->currentBlock(), nullptr);
  EXPECT_EQ(scene.rig.spawner->currentBlock()->name(), "First");
  EXPECT_FALSE(scene.manager->done);
  EXPECT_EQ(scene.manager->missCount, 0);
  EXPECT_EQ(scene.slider->value(), 0.0f);
  EXPECT_EQ(scene.LifeColors(), (std::vector<glm::vec4>{kLifeColors[0], kLifeColors[1], kLifeColors[2]}));
  // The plan and the sway stay.
  EXPECT_EQ(scene.manager->totalBlocks, 6);
  EXPECT_EQ(scene.rig.spawner->currentBuildingIndex, 1);
  EXPECT_EQ(scene.rig.spawner->middleBlockCount, 4);
  EXPECT_EQ(scene.tower->shakeAmplitude(), sway);
  scene.Step();
  EXPECT_EQ(scene.towerRoot->childCount(), 0u);
}

TEST(ConstructionManager, StartNewBuildingRemovesTheBlockStillHangingFromTheOldTower) {
  ConstructionTestScene scene(ConstructionPlan{.blockCount = 6});
  scene.Step();
  Entity* old = scene.rig.spawner->currentBlock();
  ASSERT_NE(old, nullptr);

  scene.manager->StartNewBuilding();
  EXPECT_TRUE(old->destroyed());
  ASSERT_NE(scene.rig.spawner->currentBlock(), nullptr);
  EXPECT_NE(scene.rig.spawner->currentBlock(), old);
  scene.Step();
  EXPECT_EQ(scene.rig.spawner->spawnPoint->childCount(), 1u);
}

TEST(ConstructionManager, ResumeNeedsAFinishedConstructionWithABlockStanding) {
  struct Case {
    int placed;
    bool done;
    bool resumes;
  };
  for (const Case c : {Case{0, true, false}, Case{1, false, false}, Case{1, true, true}}) {
    SCOPED_TRACE(::testing::Message() << c.placed << " " << c.done);
    ConstructionTestScene scene;
    scene.Step();
    for (int i = 0; i < c.placed; ++i) scene.AddPlacedBlock(glm::vec3(0.0f, 0.5f + i, 0.0f));
    scene.manager->done = c.done;
    scene.rig.drone->SetState(DroneState::MovingTo4);
    EXPECT_EQ(scene.manager->CanContinueBuilding(), c.resumes);
    scene.manager->ResumeBuilding();
    EXPECT_EQ(scene.manager->done, c.done && !c.resumes);
    EXPECT_EQ(scene.rig.drone->currentState, c.resumes ? DroneState::MovingTo2 : DroneState::MovingTo4);
    EXPECT_EQ(scene.rig.spawner->currentStage, c.resumes ? 2 : 1);
  }
}

TEST(ConstructionManager, RebuildFromTheWindowCancelsTheWaitingRuns) {
  ConstructionTestScene scene(ConstructionPlan{.blockCount = 1});
  scene.Step();
  scene.AddPlacedBlock(glm::vec3(0.0f, 0.5f, 0.0f));
  scene.Step(10);
  ASSERT_GT(scene.manager->PendingRoutines(), 0);
  scene.window->Rebuild();
  EXPECT_EQ(scene.manager->PendingRoutines(), 0);
  scene.StepSeconds(1.0);
  EXPECT_FALSE(scene.window->isOpen());
  EXPECT_FALSE(scene.manager->done);
}

}  // namespace
}  // namespace sky
