/*
 * Checks when a rewarded ad, or a load that failed, lets the player rebuild the tower. The first
 * group plays the real construction scene: it drops a block, opens the result window and presses
 * the rebuild button, then reads the block count and the window to see whether a rebuild took
 * place. A failed load leaves one reward owed, which the next press takes at once. The second
 * group drives the placement alone, counting rewards and the network's waiting events.
 */
#include "ads/rewarded_ads.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/ads_test_game.h"
#include "city_data/building_data.h"
#include "platform/ads/ads_test_world.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

using testing::AdsTestGame;
using testing::AdsTestWorld;

// Building type 0 with 10 blocks, so one block down leaves the tower unfinished and a rebuild
// shows as the count falling back to 0.
const ConstructRequest kConstruction{0, 10};

// The real construction scene, with one block let go and come down (landed or missed).
class RewardedRebuild : public ::testing::Test {
 protected:
  // Launched here and not in a constructor, because each test picks its own ad settings and they
  // must be in place before the first request.
  void Start(std::vector<AdsSetting> ads, std::optional<ConstructRequest> construct = kConstruction) {
    game_ = std::make_unique<AdsTestGame>(std::move(ads), construct);
    ASSERT_TRUE(game_->started());
  }
  AdsTestGame& game() { return *game_; }

  nlohmann::json Construction() { return game().State()["construction"]; }
  // Landed and missed blocks count alike, so the tests do not depend on how well the drop was
  // aimed.
  int BlocksDone() {
    const nlohmann::json c = Construction();
    return c["placedBlocks"].get<int>() + c["missCount"].get<int>();
  }
  bool WindowOpen() { return game().State()["windows"][SceneNames::kResultWindow].get<bool>(); }

  // Call it only on an empty tower. It waits for a count of exactly 1, so with one block already
  // down the last wait would end at once, before the new block had come down.
  void DropOneBlock() {
    // A tap drops nothing unless a block hangs, so this waits for one, and for the drone to be on
    // the stretch where the tap is made.
    ASSERT_TRUE(game().StepUntil(
        [&] {
          const nlohmann::json c = Construction();
          return c["blockHanging"] == true && c["droneState"] == "MovingBetween2And3";
        },
        20.0));
    game().StepSeconds(0.3);
    game().Tap(game().world().screenSize() * 0.5f);
    ASSERT_TRUE(game().StepUntil([&] { return BlocksDone() == 1; }, 10.0));
  }

  void OpenResultWindow() {
    ASSERT_TRUE(game().Click(SceneNames::kPauseButton));
    ASSERT_TRUE(WindowOpen());
  }

 private:
  std::unique_ptr<AdsTestGame> game_;
};

TEST_F(RewardedRebuild, RewardRestartsTheConstructionAndTheDismissalLoadsTheNextAd) {
  Start({{"watch", "5"}});
  DropOneBlock();
  OpenResultWindow();
  ASSERT_EQ(game().Ads()["rewardedLoaded"], true);

  ASSERT_TRUE(game().Click(SceneNames::kResultRebuildButton));
  EXPECT_EQ(game().Ads()["overlay"], "rewarded");
  // The reward is due after 5 s of watching: 4.5 s is still too early, and the further second
  // below takes the time to 5.5 s.
  game().StepSeconds(4.5);
  EXPECT_TRUE(WindowOpen()) << "nothing before the reward";
  EXPECT_EQ(BlocksDone(), 1);

  game().StepSeconds(1.0);
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(BlocksDone(), 0) << "the same construction from an empty tower";
  EXPECT_EQ(Construction()["done"], false);
  EXPECT_EQ(game().Ads()["overlay"], "rewarded") << "the ad stays until the player closes it";

  ASSERT_TRUE(game().Click(SceneNames::kAdCloseButton));
  // The frame after the tap delivers the dismissal, which is what requests the next ad; the reward
  // alone does not.
  game().Step();
  EXPECT_EQ(game().Ads()["overlay"], nullptr);
  EXPECT_EQ(game().Ads()["rewardedLoaded"], false) << "destroyed, the next one requested";
  game().StepSeconds(0.6);
  EXPECT_EQ(game().Ads()["rewardedLoaded"], true);
  EXPECT_EQ(game().Ads()["rewardedShown"], 1);
}

TEST_F(RewardedRebuild, AdClosedBeforeTheRewardRestartsNothing) {
  Start({{"watch", "5"}});
  DropOneBlock();
  OpenResultWindow();
  ASSERT_TRUE(game().Click(SceneNames::kResultRebuildButton));
  game().StepSeconds(2.0);
  ASSERT_TRUE(game().Click(SceneNames::kAdCloseButton));
  // Closed 2 s into the 5 s; these 6 s run well past the moment of the reward, so a late one would
  // be seen.
  game().StepSeconds(6.0);
  EXPECT_TRUE(WindowOpen());
  EXPECT_EQ(BlocksDone(), 1);
  EXPECT_EQ(game().Ads()["rewardedLoaded"], true) << "the next ad is there";
}

TEST_F(RewardedRebuild, RebuildButtonWithoutALoadedAdChangesNothing) {
  // With 600 s of latency the request neither loads nor fails during the test, so no reward is
  // owed for it.
  Start({{"rewarded.latency", "600"}});
  DropOneBlock();
  OpenResultWindow();
  ASSERT_TRUE(game().Click(SceneNames::kResultRebuildButton));
  game().StepSeconds(1.0);
  EXPECT_EQ(game().Ads()["overlay"], nullptr);
  EXPECT_TRUE(WindowOpen());
  EXPECT_EQ(BlocksDone(), 1);
}

// A failed load grants the rebuild but never carries it out by itself: the tower in progress stays.
// The next press of the rebuild button rebuilds at once and asks for a new ad; once that one has
// loaded, a press shows it again.
TEST_F(RewardedRebuild, FailedLoadNeverRebuildsByItselfButGrantsTheNextPress) {
  Start({{"rewarded.fill", "0"}, {"rewarded.latency", "12"}});
  DropOneBlock();
  // However long the drop took, the 12 s answer has come by the end of this wait.
  game().StepSeconds(12.5);
  EXPECT_EQ(game().Ads()["rewardedLoaded"], false);
  EXPECT_EQ(BlocksDone(), 1) << "the tower in progress is left alone";
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(Construction()["done"], false);
  // A retry would be answered after 12 s, so 30 s leaves time for two.
  game().StepSeconds(30.0);
  EXPECT_EQ(BlocksDone(), 1);
  EXPECT_EQ(game().Ads()["rewardedLoaded"], false) << "a failed load is not retried by itself";

  OpenResultWindow();
  // Changed before the press, so that the request made by the press is filled; the load that
  // failed earlier still owes its reward.
  game().world().System<MobileAds>().settings().rewarded.fillRate = 1.0f;
  ASSERT_TRUE(game().Click(SceneNames::kResultRebuildButton));
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(BlocksDone(), 0) << "the same construction from an empty tower, at once";
  EXPECT_EQ(game().Ads()["overlay"], nullptr);
  // Just past the 12 s latency, counted from the press.
  game().StepSeconds(12.5);
  EXPECT_EQ(game().Ads()["rewardedLoaded"], true) << "the press asked for a new ad";

  DropOneBlock();
  OpenResultWindow();
  ASSERT_TRUE(game().Click(SceneNames::kResultRebuildButton));
  EXPECT_EQ(game().Ads()["overlay"], "rewarded");
  EXPECT_TRUE(WindowOpen()) << "with an ad loaded the rebuild waits for its reward";
  EXPECT_EQ(BlocksDone(), 1);
}

// The rebuild granted by one failed load is taken by one press: the press after it, with no ad and
// no new failure, changes nothing.
TEST_F(RewardedRebuild, OneFailedLoadGrantsOneRebuild) {
  Start({{"rewarded.fill", "0"}, {"rewarded.latency", "0.5"}});
  DropOneBlock();
  OpenResultWindow();
  // The first press sends a new request. Left unanswered for 600 s it cannot fail, and so cannot
  // grant the second press another rebuild.
  game().world().System<MobileAds>().settings().rewarded.latencySeconds = 600.0;
  ASSERT_TRUE(game().Click(SceneNames::kResultRebuildButton));
  ASSERT_EQ(BlocksDone(), 0);
  DropOneBlock();
  OpenResultWindow();
  ASSERT_TRUE(game().Click(SceneNames::kResultRebuildButton));
  game().StepSeconds(1.0);
  EXPECT_TRUE(WindowOpen());
  EXPECT_EQ(BlocksDone(), 1);
}

TEST_F(RewardedRebuild, FailedLoadAfterADismissalGrantsTheNextPress) {
  Start({});
  DropOneBlock();
  OpenResultWindow();
  ASSERT_TRUE(game().Click(SceneNames::kResultRebuildButton));
  // Set while the ad is still on screen, because closing it requests the next one, and that is the
  // load meant to fail.
  game().world().System<MobileAds>().settings().rewarded.fillRate = 0.0f;
  // Closed at once, before any reward, so the rebuild below can come only from the failed load.
  ASSERT_TRUE(game().Click(SceneNames::kAdCloseButton));
  game().StepSeconds(1.0);
  EXPECT_TRUE(WindowOpen()) << "nothing happens by itself";
  EXPECT_EQ(BlocksDone(), 1);
  ASSERT_TRUE(game().Click(SceneNames::kResultRebuildButton));
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(BlocksDone(), 0);
}

// A load that failed while the island was on screen grants the rebuild of a later construction.
TEST_F(RewardedRebuild, FailedLoadOnTheIslandGrantsARebuildInTheConstruction) {
  // With no construction given the game starts on the island, and the load fails there.
  Start({{"rewarded.fill", "0"}}, std::nullopt);
  game().StepSeconds(2.0);
  ASSERT_EQ(game().State()["scene"], SceneNames::kPlanningScene);
  BuildingData* data = BuildingData::Instance();
  ASSERT_NE(data, nullptr);
  // Fills in by hand what the player would choose on the island; it has to be there before the
  // construction scene loads.
  data->selectedBuildingTypeIndex = 0;
  data->blockCount = 10;
  data->expectedPopulation = 100;
  game().world().LoadScene(SceneNames::kConstructionScene);
  game().Step(2);
  ASSERT_EQ(game().State()["scene"], SceneNames::kConstructionScene);
  DropOneBlock();
  OpenResultWindow();
  // The rebuild shows that the reward owed since the island outlived the change of scene.
  ASSERT_TRUE(game().Click(SceneNames::kResultRebuildButton));
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(BlocksDone(), 0);
}

// The answer reaches the game between frames, so in the first frame of a new construction scene it
// comes before the scene's set-up steps: the construction must stay as its set-up makes it.
TEST_F(RewardedRebuild, FailedLoadInTheScenesFirstFrameLeavesTheFirstBlockHanging) {
  // With no latency the failure is due at once, and the first frame is already stepped while the
  // game is being made, so it has passed when Start returns.
  Start({{"rewarded.fill", "0"}, {"rewarded.latency", "0"}});
  game().Step();
  EXPECT_EQ(Construction()["spawnerStage"], 1);
  EXPECT_EQ(Construction()["blockHanging"], true);
  const Entity* spawnPoint = game().world().FindByName("SpawnPoint");
  ASSERT_NE(spawnPoint, nullptr);
  // A rebuild set off by the failure would have hung a second block from the same point.
  EXPECT_EQ(spawnPoint->transform().children().size(), 1u) << "no stray block beside the first one";
}

// ---- the placement on its own

class RewardedADSAlone : public ::testing::Test {
 protected:
  RewardedADS& Create(const std::string& name) { return ads.world().Create(name).Add<RewardedADS>(); }
  AdsTestWorld ads;
};

TEST_F(RewardedADSAlone, SecondPlacementRequestsAnAdThenDestroysItsOwnObject) {
  RewardedADS& first = Create("RewardedADS");
  EXPECT_EQ(RewardedADS::Instance(), &first);
  // No frame has run yet, so what waits here is the answer to the load request.
  EXPECT_EQ(ads.sdk().pendingEvents(), 1u);
  Ref<RewardedADS> second(&Create("RewardedADS (2)"));
  EXPECT_EQ(ads.sdk().pendingEvents(), 2u) << "the newcomer asked for an ad first";
  EXPECT_TRUE(second->entity().destroyed());
  EXPECT_TRUE(second->rewardedAdLoader->destroyed()) << "and hears nothing back";
  EXPECT_EQ(RewardedADS::Instance(), &first);
  ads.StepSeconds(1.0);
  // The Ref is empty because the destroyed object has been removed by now.
  EXPECT_FALSE(second);
  EXPECT_TRUE(first.loaded());
}

// Outside any construction a failed load does nothing by itself and writes no line; the next request
// takes the reward it owes at once, with a new request to the network, and the one after gets nothing.
TEST_F(RewardedADSAlone, FailedLoadOwesOneRewardToTheNextRequest) {
  ads.sdk().settings().rewarded.fillRate = 0.0f;
  LogCapture log;
  RewardedADS& placement = Create("RewardedADS");
  ads.StepSeconds(1.0);
  EXPECT_FALSE(placement.loaded());
  EXPECT_TRUE(placement.rewardOwed());
  EXPECT_EQ(log.ErrorCount(), 0);
  // Nothing waits after the failure, so the placement has not asked again by itself.
  EXPECT_EQ(ads.sdk().pendingEvents(), 0u);

  int rewards = 0;
  placement.ShowRewardedAd([&] { ++rewards; });
  // No frame was stepped: an owed reward is paid inside the call, not through an event.
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(placement.rewardOwed());
  EXPECT_EQ(ads.sdk().pendingEvents(), 1u) << "a new ad is asked for";
  ads.Step();
  EXPECT_FALSE(ads.sdk().overlay().has_value());

  // The request already on its way keeps its short latency and fails in the next second. Only the
  // one sent by the second call waits 600 s, which is why the third call finds nothing owed.
  ads.sdk().settings().rewarded.latencySeconds = 600.0;
  ads.StepSeconds(1.0);
  placement.ShowRewardedAd([&] { ++rewards; });
  EXPECT_EQ(rewards, 2) << "that request failed as well, and owes the next one";
  placement.ShowRewardedAd([&] { ++rewards; });
  EXPECT_EQ(rewards, 2) << "nothing owed, nothing loaded: nothing";
}

TEST_F(RewardedADSAlone, FailedShowDestroysTheAdAndRequestsAnother) {
  RewardedADS& placement = Create("RewardedADS");
  ads.StepSeconds(1.0);
  ASSERT_TRUE(placement.loaded());
  // Raised after the load, so the ad is there and only its showing fails.
  ads.sdk().settings().rewarded.showFailureRate = 1.0f;
  placement.ShowRewardedAd([] {});
  ads.Step();
  EXPECT_FALSE(placement.loaded());
  ads.sdk().settings().rewarded.showFailureRate = 0.0f;
  ads.StepSeconds(1.0);
  ASSERT_TRUE(placement.loaded());
  placement.ShowRewardedAd([] {});
  EXPECT_EQ(ads.sdk().overlay(), AdFormat::Rewarded);
}

}  // namespace
}  // namespace sky
