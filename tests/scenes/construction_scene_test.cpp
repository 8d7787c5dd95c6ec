/*
 * Checks how the construction scene is put together, then plays it to the end. The fixture tests
 * start a fresh game on the construction, run one frame and look up objects by name, by type or
 * through the singletons, to check links, positions and window behaviour. The plain tests at the
 * end need no fixture: one samples the sweep curve, two play ten blocks in process through
 * PlayScripted, and the last sends the same play as text to the built program. Those plays depend
 * on seed 7, which gives one miss, so a change in how random numbers are drawn can change their
 * expected results.
 */
#include "scenes/construction_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "city_data/building_data.h"
#include "city_data/building_type_library.h"
#include "city_data/game_data_manager.h"
#include "construction/block_collision_handler.h"
#include "construction/block_drop_controller.h"
#include "construction/completion_window_ui.h"
#include "construction/construction_manager.h"
#include "construction/drone_block_spawner.h"
#include "construction/drone_movement_controller.h"
#include "construction/tower_manager.h"
#include "construction_view/back_image_mov.h"
#include "construction_view/camera_and_drone_mover.h"
#include "construction_view/parallax_mover.h"
#include "platform/math/numbers.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_settings.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/back_navigation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "scene_test_game.h"
#include "scenes/art/building_art.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// Entities marked destroyed can still be in the world's list, so they are left out; otherwise a
// replaced object would count twice. Inactive entities do count, which the closed result window
// relies on.
int LiveCount(const World& world, std::string_view name) {
  return static_cast<int>(std::count_if(world.objects().begin(), world.objects().end(),
                                        [&](const auto& o) { return !o->destroyed() && o->name() == name; }));
}

// Null means either that no object has the name or that the object lacks a T, so a failed check on
// the result does not tell which. Inactive objects are found too.
template <class T>
T* Named(const World& world, std::string_view name) {
  Entity* object = world.FindByName(name);
  return object ? object->Get<T>() : nullptr;
}

// The construction scene after its first frame, as --construct starts it.
class ConstructionSceneTest : public ::testing::Test {
 protected:
  // The request is type 4 with 10 blocks; a type other than 0 shows that the choice really
  // arrives. EXPECT is used because the ASSERT macros return from the function, which a
  // constructor does not allow. The tests rely on the one frame stepped here: by then the first
  // block hangs.
  ConstructionSceneTest(ConstructRequest request = {4, 10}) : game_(7, request) {
    EXPECT_TRUE(game_.started());
    game_.Step();
  }
  World& world() { return game_.world(); }

  SceneTestGame game_;
};

TEST_F(ConstructionSceneTest, HoldsEveryObjectOfTheSceneContractOnce) {
  // As scripts write them, not taken from SceneNames: a rename in the table that scripts would not
  // follow fails here.
  struct Expected {
    const char* name;
    bool (*has)(const Entity&);
  };
  // These lambdas capture nothing, so they convert to the plain function pointer in Expected. One
  // with a capture would not compile in the table.
  auto slider = [](const Entity& o) { return o.Get<UISlider>() != nullptr; };
  auto image = [](const Entity& o) { return o.Get<UIImage>() != nullptr; };
  auto text = [](const Entity& o) { return o.Get<UIText>() != nullptr; };
  auto button = [](const Entity& o) { return o.Get<UIButton>() != nullptr; };
  const Expected contract[] = {
      {"ProgressSlider", slider},
      {"Life_0", image},
      {"Life_1", image},
      {"Life_2", image},
      {"QualityText", text},
      {"PopulationText", text},
      {"PauseButton", button},
      {"ResultWindow", image},
      {"ResultBlocksText", text},
      {"ResultQualityText", text},
      {"ResultPopulationText", text},
      {"ResultProfitText", text},
      {"ResultConfirmButton", button},
      {"ResultRebuildButton", button},
      {"ResultContinueButton", button},
  };
  for (const Expected& e : contract) {
    // Counted apart from the lookup below, because FindByName gives back one object even when two
    // share the name.
    EXPECT_EQ(LiveCount(world(), e.name), 1) << e.name;
    const Entity* object = world().FindByName(e.name);
    ASSERT_NE(object, nullptr) << e.name;
    EXPECT_TRUE(e.has(*object)) << e.name;
  }
  // The window is built closed, yet it and its children can be found by name. The children must
  // hang below it, so that opening or closing the window takes them along.
  const Entity* window = world().FindByName("ResultWindow");
  EXPECT_FALSE(window->active());
  for (const char* inside :
       {"ResultBlocksText", "ResultQualityText", "ResultPopulationText", "ResultProfitText",
        "ResultConfirmButton", "ResultRebuildButton", "ResultContinueButton"})
    EXPECT_TRUE(world().FindByName(inside)->transform().IsChildOf(window->transform())) << inside;
}

TEST_F(ConstructionSceneTest, TheFlowsSetUpRunsBeforeTheDroneHangsTheFirstBlockOfThePendingType) {
  const DroneBlockSpawner* spawner = world().FindFirst<DroneBlockSpawner>();
  ASSERT_NE(spawner, nullptr);
  ASSERT_NE(spawner->currentBlock(), nullptr);
  // Type 4 came from the pending construction through the flow's set-up, before the drone's.
  EXPECT_EQ(spawner->currentBlock()->name(), "Type4_FirstBlock");
  // The stage counts the hanging block, not the blocks that stand: it is 1 while the population
  // text still reads 0.
  EXPECT_EQ(spawner->currentStage, 1);
  // Ten blocks less the first one and the roof leave 8 middle blocks.
  EXPECT_EQ(spawner->middleBlockCount, 8);
  const ConstructionManager* manager = ConstructionManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->totalBlocks, 10);
  EXPECT_EQ(Named<UIText>(world(), SceneNames::kPopulationText)->text(), "0") << "nothing stands yet";
}

TEST_F(ConstructionSceneTest, LinksTheFlowTheTowerTheDroneAndTheCameraRig) {
  const ConstructionManager& manager = *ConstructionManager::Instance();
  const TowerManager* tower = manager.towerManager.get();
  const DroneMovementController* drone = manager.droneMovementController.get();
  const DroneBlockSpawner* spawner = manager.spawner.get();
  // All links are checked before any is followed, so a missing one ends the test here instead of
  // crashing it further down.
  ASSERT_TRUE(tower && drone && spawner && manager.completionWindowUI && manager.progressSlider);
  EXPECT_EQ(manager.completionWindowUI.get(), CompletionWindowUI::Instance());
  ASSERT_EQ(manager.lifeImages.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(manager.lifeImages[static_cast<size_t>(i)]->entity().name(), SceneNames::Life(i));
  EXPECT_EQ(manager.progressSlider->entity().name(), SceneNames::kProgressSlider);
  EXPECT_EQ(manager.completionWindowUI->pauseButton->entity().name(), SceneNames::kPauseButton);

  // The drone, its waypoints and its block point.
  const Transform* rig = drone->transform().parent();
  ASSERT_NE(rig, nullptr);
  // Pointers to the references, not to their targets, so that an unset waypoint can be reported
  // before it is followed. Sharing the drone's parent keeps the waypoints in step with the drone
  // when the rig is lifted.
  for (const Ref<Transform>* point : {&drone->point1, &drone->point2, &drone->point3, &drone->point4}) {
    ASSERT_TRUE(*point);
    EXPECT_EQ((*point)->parent(), rig);
  }
  // Spawner, dropper and movement controller sit on one entity, and the spawn point is a child of
  // it, so a hanging block's place moves with the drone.
  EXPECT_EQ(&spawner->entity(), &drone->entity());
  const BlockDropController* dropper = drone->entity().Get<BlockDropController>();
  ASSERT_NE(dropper, nullptr);
  EXPECT_EQ(dropper->droneMover.get(), drone);
  EXPECT_EQ(drone->dSpawner.get(), spawner);
  EXPECT_EQ(spawner->spawnPoint->parent(), &drone->transform());
  EXPECT_EQ(tower->droneController.get(), drone);

  // The rig lifts the drone's parent and the camera; both it and the tower know the same root.
  const CameraAndDroneMover* mover = tower->mover.get();
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->droneTransform.get(), rig);
  EXPECT_EQ(mover->towerRoot.get(), tower->towerRoot.get());
  ASSERT_TRUE(mover->cam);
  EXPECT_FALSE(mover->cam->orthographic);
  EXPECT_EQ(mover->cam.get(), Camera::Main(world()));
  EXPECT_NE(tower->statusUI.get(), nullptr);
  EXPECT_NE(tower->particleSystems.get(), nullptr);
  EXPECT_NE(world().System<RenderSettings>().sun(), nullptr);
}

TEST_F(ConstructionSceneTest, TheFirstBlockHasABaseToLandOnOutsideTheTowerRootAndAFloorBelow) {
  const Transform& root = *TowerManager::Instance()->towerRoot;
  // The root is empty although a block already hangs and the base stands, so neither is a child of
  // it.
  EXPECT_EQ(root.childCount(), 0u);
  const Entity* base = nullptr;
  const Entity* floor = nullptr;
  // Base and floor are found by tag, not by name. If several live objects carried a tag, the last
  // in the list would be taken.
  for (const auto& o : world().objects()) {
    if (o->destroyed()) continue;
    if (o->HasTag("Tower")) base = o.get();
    if (o->HasTag("Floor")) floor = o.get();
  }
  ASSERT_NE(base, nullptr);
  ASSERT_NE(floor, nullptr);
  EXPECT_FALSE(base->transform().IsChildOf(root));
  // The base's top is where the tower stands; the floor lies below it and reaches far to every side.
  const Bounds baseBox = base->Get<BoxCollider>()->worldBounds();
  EXPECT_NEAR(baseBox.Max().y, root.position().y, 1e-5f);
  const Bounds floorBox = floor->Get<BoxCollider>()->worldBounds();
  // The small slack lets the floor touch the underside of the base without failing on rounding.
  EXPECT_LE(floorBox.Max().y, baseBox.Min().y + 1e-4f);
  // Extents are half sizes, so 100 means at least 200 units across, reaching 100 to each side of
  // the floor's centre.
  EXPECT_GE(floorBox.extents.x, 100.0f);
  EXPECT_GE(floorBox.extents.z, 100.0f);
}

TEST_F(ConstructionSceneTest, TheBackdropLiesBehindTheSceneAndNeverTakesATap) {
  const ParallaxMover* parallax = world().FindFirst<ParallaxMover>();
  ASSERT_NE(parallax, nullptr);
  ASSERT_FALSE(parallax->layers.empty());
  for (const Ref<UIRect>& layer : parallax->layers) {
    ASSERT_TRUE(layer);
    ASSERT_NE(layer->canvas(), nullptr);
    // A negative order puts the layer's canvas behind those of order 0 and above.
    EXPECT_LT(layer->canvas()->sortingOrder, 0);
    for (const UIImage* image : layer->entity().GetAllInChildren<UIImage>())
      EXPECT_FALSE(image->takesPointer) << image->entity().name();
  }
  const BackImageMov* back = world().FindFirst<BackImageMov>();
  ASSERT_NE(back, nullptr);
  EXPECT_GT(back->m, 0.0f);
  // The middle of the screen reaches the drop: a tap there is over no UI element.
  EXPECT_EQ(world().System<EventSystem>().RaycastAt(world().screenSize() * 0.5f), nullptr);
}

TEST_F(ConstructionSceneTest, TheCityDataAndTheCatalogueArePersistentAndKeptOnAReload) {
  BuildingData* data = BuildingData::Instance();
  const BuildingTypeLibrary* library = BuildingTypeLibrary::Instance();
  ASSERT_TRUE(data && library && GameDataManager::Instance());
  EXPECT_TRUE(data->entity().persistent());
  EXPECT_TRUE(library->entity().persistent());
  EXPECT_TRUE(GameDataManager::Instance()->entity().persistent());
  EXPECT_EQ(library->frameColors.size(), static_cast<size_t>(BuildingArt::kTypeCount));

  // The reload happens at once, and the step after it gives the new scene its first frame.
  // Comparing pointers afterwards shows that the same objects live on, not equal copies made anew.
  world().LoadSceneNow(SceneNames::kConstructionScene);
  game_.Step();
  EXPECT_EQ(BuildingData::Instance(), data);
  EXPECT_EQ(BuildingTypeLibrary::Instance(), library);
  EXPECT_EQ(world().FindAll<BuildingTypeLibrary>().size(), 1u);
  EXPECT_EQ(data->blockCount, 10);  // the pending construction lives on with its holder
  // Type 0 is not the type under construction (the fixture asks for 4), so this name belongs to
  // the template alone. A second set of templates made by the reload would give 2.
  EXPECT_EQ(LiveCount(world(), "Type0_FirstBlock"), 1);
}

// The catalogue: nine types, each with blocks the spawner, the drop and the tower can use.
TEST_F(ConstructionSceneTest, EveryTypeHasItsBlockTemplatesAndAFinishedModel) {
  const BuildingTypeLibrary& library = *BuildingTypeLibrary::Instance();
  ASSERT_EQ(library.firstBlocks.size(), 9u);
  ASSERT_EQ(library.middleBlocks.size(), 9u);
  ASSERT_EQ(library.roofBlocks.size(), 9u);
  ASSERT_EQ(library.completedBuildings.size(), 9u);
  for (int type = 0; type < 9; ++type) {
    for (const Entity* block :
         {library.GetFirstBlock(type), library.GetMiddleBlock(type), library.GetRoofBlock(type)}) {
      ASSERT_NE(block, nullptr);
      // Templates stay inactive; they are there to be copied by the spawner, not to take part in
      // the scene.
      EXPECT_FALSE(block->active()) << block->name();
      EXPECT_TRUE(block->Get<MeshHolder>() && block->Get<MeshDrawer>() && block->Get<RigidBody>() &&
                  block->Get<BlockCollisionHandler>())
          << block->name();
      const BoxCollider* collider = block->Get<BoxCollider>();
      ASSERT_NE(collider, nullptr);
      const Bounds mesh = block->Get<MeshHolder>()->mesh->bounds();
      // Compared without a tolerance: the collider has to take its size and centre from the mesh's
      // bounds. A box larger or smaller than the visible block would make it land above or inside
      // the one below.
      EXPECT_EQ(collider->size, mesh.Size()) << block->name();
      EXPECT_EQ(collider->center, mesh.center) << block->name();
    }
    const Entity* model = library.GetCompletedBuilding(type);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->Get<MeshDrawer>() && model->Get<MeshHolder>() && model->Get<BoxCollider>());
    // Unlike the blocks, a finished building has a collider but no rigid body, so physics does not
    // move it.
    EXPECT_EQ(model->Get<RigidBody>(), nullptr);
  }
}

TEST_F(ConstructionSceneTest, TheBackKeyGoesOnFromAPauseAndLeavesAFinishedResultAsItIs) {
  BackNavigation& back = world().System<BackNavigation>();
  // The result tells whether something took the key, not whether a window closed.
  EXPECT_FALSE(back.Back());  // nothing open: the key does nothing

  CompletionWindowUI* window = CompletionWindowUI::Instance();
  ASSERT_NE(window, nullptr);
  window->Show(std::make_shared<PlacedBuildingRecord>(), ResultKind::Paused);
  ASSERT_TRUE(window->isOpen());
  EXPECT_TRUE(back.Back());
  EXPECT_FALSE(window->isOpen());

  // A finished construction is over: the key takes nothing back and leaves nothing.
  window->Show(std::make_shared<PlacedBuildingRecord>());
  // True although the window stays open: the finished result takes the key and does nothing with
  // it, so the player still has to choose a button.
  EXPECT_TRUE(back.Back());
  EXPECT_TRUE(window->isOpen());
  EXPECT_EQ(world().sceneName(), SceneNames::kConstructionScene);
}

TEST_F(ConstructionSceneTest, EveryButtonIsAtLeastFortyEightDensityIndependentPixelsTall) {
  // On a 360 dp wide phone the 1080-unit canvas has three units a dp.
  for (const char* name : {SceneNames::kPauseButton, SceneNames::kResultConfirmButton,
                           SceneNames::kResultRebuildButton, SceneNames::kResultContinueButton}) {
    const UIRect* rect = Named<UIRect>(world(), name);
    ASSERT_NE(rect, nullptr) << name;
    // ScreenRect is in pixels; dividing by the canvas scale brings it back to canvas units, where
    // 48 dp times 3 is 144. The result window's buttons are measured while the window is closed.
    EXPECT_GE(rect->ScreenRect().size.y / rect->canvas()->scaleFactor(), 144.0f) << name;
  }
}

TEST(ConstructionScene, SweepCurveIsPositiveAndSlowsTowardBothEnds) {
  const KeyframedCurve curve = ConstructionScene::SweepCurve();
  float previous = 0.0f;
  // Samples the curve at 101 points, 0.01 apart. Sample 0 has nothing to compare with, samples 1
  // to 50 may not fall, and from 51 on they may not rise. Flat stretches pass, since equal
  // neighbours are allowed.
  for (int i = 0; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    const float k = curve.Evaluate(t);
    EXPECT_GT(k, 0.3f) << t;
    EXPECT_LE(k, 1.0f + 1e-6f) << t;
    if (i > 0 && i <= 50) {
      EXPECT_GE(k, previous) << t;
    } else if (i > 50) {
      EXPECT_LE(k, previous) << t;
    }
    previous = k;
  }
  // The peak is 1 in the middle, so the curve only ever scales down from there.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
  EXPECT_NEAR(curve.Evaluate(0.0f), curve.Evaluate(1.0f), 1e-6f);
}

// Where the drone goes must be in view: the sweep with the widest block hanging, the start with its
// random offsets, and the plinth, all inside the portrait screen and below the top bar.
TEST_F(ConstructionSceneTest, TheCameraSeesTheWholeSweepAndThePlinth) {
  const Camera& camera = *Camera::Main(world());
  const DroneMovementController& drone = *world().FindFirst<DroneMovementController>();
  const Transform& rig = *drone.transform().parent();
  float widest = 0.0f;
  // Half the footprint, because the points below are offset to either side of the block's centre.
  for (int type = 0; type < BuildingArt::kTypeCount; ++type)
    widest = std::max(widest, BuildingArt::Style(type).footprint.x * 0.5f);
  const glm::vec2 screen = world().screenSize();
  // The bar is 270 units on a canvas 1920 high, scaled to the real screen: on one 960 pixels high
  // it takes 135.
  const float topBar = 270.0f * screen.y / 1920.0f;
  const glm::vec3 hang(0.0f, -ConstructionScene::kSpawnDrop, 0.0f);
  std::vector<glm::vec3> seen;
  for (const Ref<Transform>* end : {&drone.point2, &drone.point3}) {
    // Waypoints are stored relative to the rig, so the rig's transform turns them into world
    // positions. Points 2 and 3 are the two ends of the sweep.
    const glm::vec3 p = rig.TransformPoint((*end)->localPosition());
    // Each end adds three points: the lower left and right of the widest hanging block, and one a
    // little above the drone. With the two start offsets and the tower's foot, nine points are
    // checked.
    for (float side : {-widest, widest}) seen.push_back(p + hang + glm::vec3(side, -0.5f, 0.0f));
    seen.push_back(p + glm::vec3(0.0f, 0.2f, 0.0f));
  }
  for (float offset : {-3.0f, 3.0f})
    seen.push_back(rig.TransformPoint(drone.point1->localPosition()) + glm::vec3(offset, 0, 0));
  seen.push_back(TowerManager::Instance()->towerRoot->position());
  for (const glm::vec3& p : seen) {
    const glm::vec3 s = camera.ScreenPointOf(p);
    // The z of a screen point is its depth in front of the camera. Without this check a point
    // behind the camera could still land inside the screen's x and y range.
    EXPECT_GT(s.z, 0.0f);
    EXPECT_GT(s.x, 0.0f) << p.x << "," << p.y;
    EXPECT_LT(s.x, screen.x) << p.x << "," << p.y;
    EXPECT_GT(s.y, 0.0f) << p.x << "," << p.y;
    EXPECT_LT(s.y, screen.y - topBar) << p.x << "," << p.y;
  }
}

// After a drop the drone flies to point 4 and back to point 1 with the next block; if that took 1.5 s
// the spawner's idle timer would end the construction early.
TEST_F(ConstructionSceneTest, TheDroneIsBackWithTheNextBlockBeforeTheIdleTimerRunsOut) {
  const DroneMovementController& drone = *world().FindFirst<DroneMovementController>();
  const glm::vec3 exit = drone.point4->localPosition();
  for (const Ref<Transform>* end : {&drone.point2, &drone.point3}) {
    // Only the flight out to point 4 takes time; the return is a jump. With an idle limit of 1.5
    // s, the flight has to stay below about 1.27 s: 1.5 less the 0.2 margin and two frames of 1/60
    // s.
    const float seconds = glm::distance((*end)->localPosition(), exit) / drone.moveSpeedTravel;
    // Two frames more: the arrival at point 4 and the jump back to point 1.
    EXPECT_LT(seconds + 2.0f / 60.0f, DroneBlockSpawner::kIdleSecondsBeforeFinish - 0.2f);
  }
}

// --- a scripted play: every block let go 1.5 s into its sweep, through the real input path.

struct ScriptedResult {
  std::vector<float> qualities;
  PlacedBuildingRecord record;
  int64_t openedAtFrame = 0;
  int placedBlocks = 0;
  int missCount = 0;
  nlohmann::json labels;
  nlohmann::json recordsAfterConfirm;
  std::string sceneAfterConfirm;
  int32_t coinsAfterConfirm = 0;
};

// Runs one whole game of type 0 with ten blocks and returns plain copies, so two runs can be
// compared after their worlds are gone.
ScriptedResult PlayScripted(uint64_t seed) {
  SceneTestGame game(seed, ConstructRequest{0, 10});
  EXPECT_TRUE(game.started());
  game.Step();
  // A returning player: the planning scene that follows the confirmation takes the stored balance as
  // it is (a first start would replace it by the starting coins).
  game.world().System<StorageSystem>().prefs().SetInt("FirstLaunch", 1);
  ScriptedResult result;
  game.PlayToResultWindow(200);
  const nlohmann::json state = game.State();
  EXPECT_EQ(state["windows"][SceneNames::kResultWindow], true);
  for (const auto& q : state["construction"]["blockQualities"]) result.qualities.push_back(q.get<float>());
  result.placedBlocks = state["construction"]["placedBlocks"].get<int>();
  result.missCount = state["construction"]["missCount"].get<int>();
  result.labels = state["labels"];
  result.openedAtFrame = state["frame"].get<int64_t>();
  const CompletionWindowUI* window = CompletionWindowUI::Instance();
  // The record is copied before the click below, because confirming leaves the scene that owns the
  // window. If no record is shown, the result keeps a default one and the callers' comparisons
  // fail.
  if (window && window->shownRecord()) result.record = *window->shownRecord();

  EXPECT_TRUE(game.Click(SceneNames::kResultConfirmButton));
  game.Step();
  const nlohmann::json after = game.State();
  result.sceneAfterConfirm = after["scene"].get<std::string>();
  result.recordsAfterConfirm = after["records"];
  // The fallback of -1 tells a balance that was not stored from a balance of 0.
  result.coinsAfterConfirm = game.world().System<StorageSystem>().prefs().GetInt("Coins", -1);
  return result;
}

TEST(ConstructionScene, ScriptedPlayOpensTheResultScoredFromTheTowersQualities) {
  const ScriptedResult r = PlayScripted(7);
  // Some blocks off the line, so the score is not the trivial one.
  ASSERT_FALSE(r.qualities.empty());
  EXPECT_TRUE(std::any_of(r.qualities.begin(), r.qualities.end(), [](float q) { return q < 1.0f; }));
  float sum = 0.0f;
  for (float q : r.qualities) sum += q;
  const float average = sum / static_cast<float>(r.qualities.size());
  const int32_t quality = Numbers::RoundToInt(average * 100.0f);
  // What stands of the ten planned blocks houses its share of the hundred citizens.
  const float share = static_cast<float>(r.placedBlocks) / 10.0f;
  // With 9 of 10 blocks standing and an average of 0.9, the share houses 90 citizens and the
  // result is 81. A missed block therefore costs population through the share, while the quality
  // is averaged over the scored blocks alone.
  const int32_t population = Numbers::RoundToInt(average * (share * 100.0f));
  ASSERT_LT(r.placedBlocks, 10) << "a miss, so the share is not the trivial one";

  EXPECT_EQ(r.record.buildingTypeIndex, 0);
  EXPECT_EQ(r.record.gridX, 0);
  EXPECT_EQ(r.record.gridZ, 0);
  EXPECT_EQ(r.record.blockCount, r.placedBlocks);
  EXPECT_EQ(r.record.quality, quality);
  EXPECT_EQ(r.record.expectedPopulation, 100);
  EXPECT_EQ(r.record.actualPopulation, population);
  EXPECT_EQ(r.record.coins, 0);
  EXPECT_EQ(r.record.pendingCost, 0);
  EXPECT_EQ(r.labels[SceneNames::kResultBlocksText], std::to_string(r.placedBlocks) + " / 10");
  EXPECT_EQ(r.labels[SceneNames::kResultQualityText], std::to_string(quality) + "%");
  EXPECT_EQ(r.labels[SceneNames::kResultPopulationText], std::to_string(population));

  // Confirming takes the record into the city and goes back to planning.
  EXPECT_EQ(r.sceneAfterConfirm, SceneNames::kPlanningScene);
  ASSERT_EQ(r.recordsAfterConfirm.size(), 1u);
  const nlohmann::json& saved = r.recordsAfterConfirm[0];
  // The number of fields in a saved record. Adding a field to the save format means changing this
  // number as well.
  EXPECT_EQ(saved.size(), 9u);
  EXPECT_EQ(saved["blockCount"], r.placedBlocks);
  EXPECT_EQ(saved["quality"], quality);
  EXPECT_EQ(saved["actualPopulation"], population);
  EXPECT_EQ(saved["coins"], 0);
  EXPECT_EQ(saved["pendingCost"], 0);
  // For 81 citizens this gives 140.29, floored to 140. The balance equals these coins alone
  // because PlayScripted marks the player as returning, which keeps the starting coins out.
  EXPECT_EQ(r.coinsAfterConfirm, Numbers::FloorToInt(static_cast<float>(population) * 1.7320508f));
}

// The qualities are compared exactly, without a tolerance, and so is the frame the window opened
// on: a run with the same seed has to repeat the same steps, not just end with a similar score.
TEST(ConstructionScene, TheSameSeedPlaysTheSameConstruction) {
  const ScriptedResult a = PlayScripted(7);
  const ScriptedResult b = PlayScripted(7);
  EXPECT_EQ(a.qualities, b.qualities);
  EXPECT_EQ(a.openedAtFrame, b.openedAtFrame);
  EXPECT_EQ(a.placedBlocks, b.placedBlocks);
  EXPECT_EQ(a.missCount, b.missCount);
  EXPECT_EQ(a.record.quality, b.record.quality);
  EXPECT_EQ(a.record.actualPopulation, b.record.actualPopulation);
}

// The same play end to end through the real binary and its script language.
TEST(ConstructionScene, ScriptThroughTheBinaryDropsEveryBlockAndEndsInTheResultWindow) {
  testing::TempDir dir;
  std::string script;
  // Both waits are needed: a block can already hang while the drone is still on its way to the
  // sweep. Waiting for the sweep state makes the 1.5 count from its start, so each drop has the
  // same timing.
  for (int i = 0; i < 10; ++i)
    script +=
        "wait-until construction.blockHanging == true 20\n"
        "wait-until construction.droneState == MovingBetween2And3 20\n"
        "wait 1.5\n"
        "drop\n";
  // Stage 10 with only 9 blocks standing shows that all ten were handed out and one missed. The
  // two frames after the click give the planning scene time to load before it is checked.
  script +=
      "wait-until windows.ResultWindow == true 30\n"
      "expect windows.ResultWindow == true\n"
      "expect labels.ResultBlocksText == \"9 / 10\"\n"
      "expect construction.spawnerStage == 10\n"
      "click ResultConfirmButton\n"
      "frames 2\n"
      "expect scene == PlanningScene\n"
      "expect records.length == 1\n"
      "expect records.0.blockCount == 9\n"
      "dump\n";
  const std::string path = (dir.path() / "play.txt").string();
  // The stream is a temporary, closed and flushed at the end of this statement, so the file is
  // complete before the shell reads it.
  std::ofstream(path) << script;
  // The data directory lies inside the temporary one and the clock and seed are fixed, so neither
  // earlier saves nor the time of day can change the outcome.
  const testing::ProcessResult run =
      testing::RunShell("cat " + testing::ShellQuote(path) + " | " + testing::ShellQuote(SKYLIFT_BINARY) +
                        " --headless --data-dir " + testing::ShellQuote((dir.path() / "data").string()) +
                        " --utc-start 2026-03-01T00:00:00Z --construct 0 10 --seed 7 --script -");
  EXPECT_EQ(run.status, 0) << run.output;
  // Looks for an output line that starts with "E ", the mark of a logged error, so a run that logs
  // one fails even if its exit status is 0.
  EXPECT_EQ(run.output.find("\nE "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("STATE {"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace sky
