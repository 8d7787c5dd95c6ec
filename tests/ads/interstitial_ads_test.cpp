/*
 * Follows the interstitial placement through loading, showing, closing and failing on a simulated
 * ad network. A new ad is requested after a showing ends or fails, but not after a failed load.
 * Answers from the network arrive as events while frames are stepped, so the tests step before
 * they look at the outcome. Most tests run the placement in a bare ad world; the last one plays
 * the real game from the island into the construction scene.
 */
#include "ads/interstitial_ads.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_unit_settings.h"
#include "ads/ads_test_game.h"
#include "app/planning_view.h"
#include "platform/ads/ads_test_world.h"
#include "platform/ads/full_screen_ad_loader.h"
#include "platform/ads/mobile_ads.h"
#include "platform/storage/storage_system.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

using testing::AdsTestGame;
using testing::AdsTestWorld;

class InterstitialAdsTest : public ::testing::Test {
 protected:
  InterstitialAds& Create(const std::string& name = "InterstitialAds") {
    return ads.world().Create(name).Add<InterstitialAds>();
  }
  AdsTestWorld ads;
};

TEST_F(InterstitialAdsTest, KeepsOneAdLoadedAndLoadsTheNextAfterEachShowing) {
  InterstitialAds& placement = Create();
  EXPECT_EQ(InterstitialAds::Instance(), &placement);
  EXPECT_FALSE(placement.loaded()) << "requested, not loaded yet";
  placement.Show();
  EXPECT_FALSE(ads.sdk().overlay().has_value()) << "nothing to show";

  ads.StepSeconds(0.5);
  ASSERT_TRUE(placement.loaded());
  EXPECT_EQ(placement.interstitial->adUnitId(), "skylift-interstitial-construction");
  placement.Show();
  EXPECT_EQ(ads.sdk().overlay(), AdFormat::Interstitial);

  ASSERT_TRUE(ads.Tap(SceneNames::kAdCloseButton));
  // The tap only closes the overlay; the placement hears of it by the next frame, drops the ad and
  // requests another.
  ads.Step();
  EXPECT_FALSE(placement.loaded()) << "the shown ad is destroyed and a new one requested";
  placement.Show();
  EXPECT_FALSE(ads.sdk().overlay().has_value()) << "Show() before the next one has loaded does nothing";
  ads.StepSeconds(0.5);
  EXPECT_TRUE(placement.loaded());
  // Show() was called three times, but the calls made with no ad loaded do not count.
  EXPECT_EQ(ads.sdk().interstitialsShown(), 1);
}

TEST_F(InterstitialAdsTest, FailedLoadIsNotRetried) {
  ads.sdk().settings().interstitial.fillRate = 0.0f;
  InterstitialAds& placement = Create();
  ads.StepSeconds(1.0);
  // From here the network would fill a request, so a retry within the next 30 s would show up as a
  // loaded ad.
  ads.sdk().settings().interstitial.fillRate = 1.0f;
  ads.StepSeconds(30.0);
  EXPECT_FALSE(placement.loaded());
  // No event waiting means that no request is on its way either.
  EXPECT_EQ(ads.sdk().pendingEvents(), 0u);
  placement.Show();
  EXPECT_FALSE(ads.sdk().overlay().has_value());
}

TEST_F(InterstitialAdsTest, FailedShowDestroysTheAdAndRequestsAnother) {
  InterstitialAds& placement = Create();
  ads.StepSeconds(0.5);
  ASSERT_TRUE(placement.loaded());
  // Raised only after the ad has loaded, so the failure hits the showing and not the load.
  ads.sdk().settings().interstitial.showFailureRate = 1.0f;
  placement.Show();
  ads.Step();
  EXPECT_FALSE(placement.loaded());
  ads.sdk().settings().interstitial.showFailureRate = 0.0f;
  ads.StepSeconds(0.5);
  ASSERT_TRUE(placement.loaded());
  placement.Show();
  EXPECT_EQ(ads.sdk().overlay(), AdFormat::Interstitial);
}

TEST_F(InterstitialAdsTest, ShowOverAnotherAdFailsAndLoadsTheNext) {
  RewardedAdLoader loader(ads.sdk());
  std::shared_ptr<RewardedAd> rewarded;
  loader.onAdLoaded.Subscribe([&](std::shared_ptr<RewardedAd> ad) { rewarded = std::move(ad); });
  loader.Load(AdRequestConfiguration::ForAdUnit("unit"));
  InterstitialAds& placement = Create();
  ads.StepSeconds(0.5);
  ASSERT_TRUE(rewarded && placement.loaded());
  rewarded->Show();
  // Holding the first ad keeps its address in use, so the comparison at the end cannot mistake a
  // new ad at the same address for it.
  const std::shared_ptr<InterstitialAd> first = placement.interstitial;
  placement.Show();
  ads.Step();
  // The failed showing must leave the rewarded ad on screen.
  EXPECT_EQ(ads.sdk().overlay(), AdFormat::Rewarded);
  EXPECT_FALSE(placement.loaded());
  ads.StepSeconds(0.5);
  ASSERT_TRUE(placement.loaded());
  EXPECT_NE(*placement.interstitial, first);
}

TEST_F(InterstitialAdsTest, SecondPlacementDestroysItsOwnObjectAndHearsNothing) {
  InterstitialAds& first = Create();
  // A Ref, because the object is gone after the next frames and the test still asks about it then.
  Ref<InterstitialAds> second(&Create("InterstitialAds (2)"));
  EXPECT_TRUE(second->entity().destroyed());
  // With its loader destroyed, the answer to a request cannot reach the second placement.
  EXPECT_TRUE(second->interstitialAdLoader->destroyed());
  EXPECT_EQ(InterstitialAds::Instance(), &first);
  ads.StepSeconds(1.0);
  EXPECT_FALSE(second) << "gone at the end of its frame";
  EXPECT_TRUE(first.loaded());
}

TEST_F(InterstitialAdsTest, PlacementAndItsAdSurviveSceneLoads) {
  // Every scene makes the persistent objects again; the newcomer gives way.
  ads.world().RegisterScene("Scene", [](World& w) { w.Create("InterstitialAds").Add<InterstitialAds>(); });
  ads.world().LoadSceneNow("Scene");
  InterstitialAds* placement = InterstitialAds::Instance();
  ASSERT_NE(placement, nullptr);
  ads.StepSeconds(0.5);
  ASSERT_TRUE(placement->loaded());
  // This load makes a second placement while the first persists, so the instance must still be the
  // one found before.
  ads.world().LoadScene("Scene");
  ads.StepSeconds(1.0);
  EXPECT_EQ(InterstitialAds::Instance(), placement);
  EXPECT_TRUE(placement->loaded());
  int placements = 0;
  // Destroyed objects are left out, since they can stay in the list until their frame ends.
  for (const auto& o : ads.world().objects()) placements += !o->destroyed() && o->name() == "InterstitialAds";
  EXPECT_EQ(placements, 1);
}

TEST_F(InterstitialAdsTest, UnitIdIsConfiguration) {
  // Set before Create, because the placement requests its ad as it is created.
  ads.world().System<AdUnitSettings>().interstitialUnitId = "other-unit";
  InterstitialAds& placement = Create();
  ads.StepSeconds(0.5);
  ASSERT_TRUE(placement.loaded());
  EXPECT_EQ(placement.interstitial->adUnitId(), "other-unit");
}

// The 56th construction always brings the interstitial, shown just before the construction scene
// loads: the ad stays over the new scene until the player closes it, and the next one follows.
TEST(InterstitialAdsInTheGame, TheConstructionsAdStaysOverTheConstructionScene) {
  // With no construction given the game opens on the island, where the building is chosen.
  AdsTestGame game({}, std::nullopt);
  ASSERT_TRUE(game.started());
  // Confirming adds one to the 55 stored here, which makes this the 56th construction.
  game.world().System<StorageSystem>().prefs().SetInt("ConstructionCount", 55);
  // The ad has to be loaded before the confirm, since a showing without one does nothing.
  game.StepSeconds(1.0);
  ASSERT_EQ(game.Ads()["interstitialLoaded"], true);

  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  std::string why;
  const auto cell = PlanningView::CellPoint(game.world(), {2, 1}, &why);
  ASSERT_TRUE(cell) << why;
  game.Tap(*cell);
  ASSERT_TRUE(game.Click(SceneNames::kParamsConfirmButton));
  // These two frames cover the scene change; the ad was shown before it and must still be there
  // after it.
  game.Step(2);
  nlohmann::json s = game.State();
  ASSERT_EQ(s["scene"], SceneNames::kConstructionScene);
  EXPECT_EQ(s["prefs"]["ConstructionCount"], 56);
  EXPECT_EQ(s["ads"]["interstitialsShown"], 1);
  EXPECT_EQ(s["ads"]["overlay"], "interstitial") << "the scene load does not take the ad away";

  ASSERT_TRUE(game.Click(SceneNames::kAdCloseButton));
  game.Step();
  EXPECT_EQ(game.Ads()["overlay"], nullptr);
  EXPECT_EQ(game.Ads()["interstitialLoaded"], false) << "destroyed, the next one requested";
  game.StepSeconds(1.0);
  EXPECT_EQ(game.Ads()["interstitialLoaded"], true);
}

}  // namespace
}  // namespace sky
