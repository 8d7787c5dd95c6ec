#include "construction/landing_guide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "city_data/preference_keys.h"
#include "construction/block_drop_controller.h"
#include "construction/construction_manager.h"
#include "construction/drone_block_spawner.h"
#include "construction/drone_movement_controller.h"
#include "construction/drop_prediction.h"
#include "construction/tower_manager.h"
#include "platform/render/mesh_drawer.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/ui_builder.h"
#include "scene_names/scene_names.h"
#include "scenes/construction_scene.h"
#include "scenes/scene_test_game.h"
#include "settings/landing_guide_switch_ui.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// The guide in a real construction scene: where it says a drop lands, the block lands.
class LandingGuideTest : public ::testing::Test {
 protected:
  LandingGuide& Guide() { return *game->world().FindFirst<LandingGuide>(); }
  DroneMovementController& Drone() { return *game->world().FindFirst<DroneMovementController>(); }
  TowerManager& Tower() { return *TowerManager::Instance(); }

  void Start(uint64_t seed, int32_t playedBefore = 0) {
    game = std::make_unique<SceneTestGame>(seed, ConstructRequest{0, 12});
    ASSERT_TRUE(game->started());
    // The construction begins again, this many constructions into the player's game.
    game->world().System<StorageSystem>().prefs().SetInt(PreferenceKeys::kConstructionsPlayed, playedBefore);
    ASSERT_TRUE(ConstructionScene::StartWithPending(game->world(), 0, 12));
    game->Step(2);
  }

  // Runs until the drone sweeps with a block through the middle of its sweep, where its direction of
  // motion is steady.
  bool WaitForAMidSweep(double seconds) {
    return game->StepUntil(
        [&] {
          const DroneMovementController& d = Drone();
          return d.currentState == DroneState::MovingBetween2And3 && Tower().DropEnabled() &&
                 std::fabs(d.transform().localPosition().x) < 1.5f && Guide().Predict().has_value();
        },
        seconds);
  }

  std::unique_ptr<SceneTestGame> game;
};

// Real drops at fixed seeds, each tapped a while into the sweep: the block touches the tower where
// the guide said, and comes to what its colour said (pulled into line, landed, or lost).
TEST_F(LandingGuideTest, TheGuidesPointIsWhereTheDroppedBlockLands) {
  int landed = 0, perfect = 0, lost = 0;
  float worst = 0.0f;
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    Start(seed);
    for (int drop = 0; drop < 8; ++drop) {
      ASSERT_TRUE(WaitForAMidSweep(20.0));
      game->Step(static_cast<int>((seed * 7 + static_cast<uint64_t>(drop) * 5) % 13));  // a while into it
      if (!WaitForAMidSweep(5.0)) continue;
      const LandingGuide::Prediction predicted = *Guide().Predict();
      const LandingGuide::Outcome said = Guide().outcome();
      const size_t placed = Tower().placedBlocks.size();
      const int32_t misses = ConstructionManager::Instance()->missCount;
      game->Tap(game->world().screenSize() * 0.5f);
      ASSERT_TRUE(game->StepUntil(
          [&] {
            return Tower().placedBlocks.size() > placed ||
                   ConstructionManager::Instance()->missCount > misses;
          },
          5.0));
      if (Tower().placedBlocks.size() == placed) {
        ++lost;
        EXPECT_EQ(said, LandingGuide::Outcome::Miss) << "drop " << drop << " was lost";
        continue;
      }
      const glm::vec3 touch = Tower().lastTouch;
      worst =
          std::max({worst, std::fabs(touch.x - predicted.point.x), std::fabs(touch.z - predicted.point.z)});
      EXPECT_NEAR(touch.x, predicted.point.x, 0.1f) << "drop " << drop;
      EXPECT_NEAR(touch.z, predicted.point.z, 0.1f) << "drop " << drop;
      if (placed == 0) {
        EXPECT_EQ(said, LandingGuide::Outcome::Land) << "the first block lands on the plinth";
        ++landed;
        continue;
      }
      // The judgement's edge is a line: a touch within a step's travel of it may fall either side.
      const float offset = Tower().lastOffset;
      if (std::fabs(offset - TowerManager::kSnapDistance) < 0.05f) continue;
      const bool pulled = offset <= TowerManager::kSnapDistance;
      (pulled ? perfect : landed)++;
      EXPECT_EQ(said, pulled ? LandingGuide::Outcome::Perfect : LandingGuide::Outcome::Land)
          << "drop " << drop << ", " << offset << " off the block below";
    }
  }
  // The seeds give every kind of drop, not only lucky or lost ones.
  EXPECT_GE(landed, 10);
  EXPECT_GE(perfect, 2);
  ::testing::Test::RecordProperty("landed", landed);
  ::testing::Test::RecordProperty("perfect", perfect);
  ::testing::Test::RecordProperty("lost", lost);
  ::testing::Test::RecordProperty("worst_offset_mm", static_cast<int>(worst * 1000.0f));
}

TEST_F(LandingGuideTest, ARedMarkerIsADropThatIsLost) {
  Start(6);
  for (int tries = 0; tries < 10 && Tower().placedBlocks.empty(); ++tries) {
    ASSERT_TRUE(WaitForAMidSweep(20.0));
    game->Tap(game->world().screenSize() * 0.5f);
    game->StepSeconds(1.5);
  }
  ASSERT_EQ(Tower().placedBlocks.size(), 1u);
  // Late in a sweep, far out: the block would fly past the tower.
  ASSERT_TRUE(game->StepUntil([&] { return Guide().outcome() == LandingGuide::Outcome::Miss; }, 20.0));
  const int32_t misses = ConstructionManager::Instance()->missCount;
  game->Tap(game->world().screenSize() * 0.5f);
  ASSERT_TRUE(game->StepUntil([&] { return ConstructionManager::Instance()->missCount > misses; }, 5.0));
  EXPECT_EQ(Tower().placedBlocks.size(), 1u);
}

TEST_F(LandingGuideTest, TheMarkerLiesOnTheTowerTopAndShowsOnlyWhileADropCounts) {
  Start(11);
  ASSERT_TRUE(WaitForAMidSweep(20.0));
  game->Step();
  const nlohmann::json shown = game->State()["guide"];
  EXPECT_EQ(shown["enabled"], true);
  EXPECT_EQ(shown["shown"], true);
  EXPECT_EQ(shown["constructionsPlayed"], 1) << "this construction counts";
  ASSERT_TRUE(shown["point"].is_array());
  // On the plinth's top, where the tower root stands.
  EXPECT_NEAR(shown["point"][1].get<float>(), Tower().towerRoot->position().y, 0.05f);
  EXPECT_EQ(shown["outcome"], "land");

  game->Tap(game->world().screenSize() * 0.5f);
  EXPECT_EQ(game->State()["guide"]["shown"], false) << "hidden while the block falls";
}

TEST_F(LandingGuideTest, AfterTheFirstConstructionsOnlyTheSwitchShowsIt) {
  Start(12, LandingGuideSwitchUI::kGuidedConstructions);
  ASSERT_TRUE(game->StepUntil([&] { return Drone().currentState == DroneState::MovingBetween2And3; }, 20.0));
  game->Step(10);
  nlohmann::json g = game->State()["guide"];
  EXPECT_EQ(g["enabled"], false);
  EXPECT_EQ(g["shown"], false);
  EXPECT_EQ(g["switchOn"], false);

  // The switch is a row of the settings window, kept in the preferences.
  ASSERT_TRUE(game->Click(SceneNames::kSettingsButton));
  ASSERT_TRUE(game->Click(SceneNames::kLandingGuideButton));
  EXPECT_EQ(game->State()["labels"][UiBuilder::CaptionName(SceneNames::kLandingGuideButton)],
            LandingGuideSwitchUI::kOnCaption.str());
  ASSERT_TRUE(game->Click(SceneNames::kSettingsCloseButton));
  ASSERT_TRUE(WaitForAMidSweep(20.0));
  game->Step();
  g = game->State()["guide"];
  EXPECT_EQ(g["switchOn"], true);
  EXPECT_EQ(g["shown"], true);
  EXPECT_EQ(PreferenceStore::ReadOnly(game->dataDirectory()).GetInt(PreferenceKeys::kLandingGuide), 1);
}

}  // namespace
}  // namespace sky
