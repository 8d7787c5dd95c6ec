/*
 * Checks how name and value pairs for ads become state in a World: network settings in MobileAds,
 * unit ids in AdUnitSettings and insets in SafeArea. The first two tests call AdsSettings::Apply
 * on a bare World and show that one refused pair keeps the rest of its list from taking effect.
 * The last goes through GameApp, where pairs arrive from GameSettings at launch or from a script's
 * applyAds, and both kinds must still hold after Restart.
 */
#include "app/ads_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ads/ad_unit_settings.h"
#include "app/game_app.h"
#include "app/game_content.h"
#include "app/script_services.h"
#include "app_test_support.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/safe_area.h"

namespace sky {
namespace {

TEST(AdsSettings, AppliesUnitsAndNetworkSettingsAllOrNothing) {
  World world;
  std::string why;
  // Two good pairs stand beside the refused one, so writing each pair as it is read would show in
  // the fill rate and banner id below.
  EXPECT_FALSE(AdsSettings::Apply(world, {{"fill", "0.5"}, {"bannerUnit", "b"}, {"latency", "soon"}}, &why));
  EXPECT_NE(why.find("latency"), std::string::npos) << why;
  EXPECT_EQ(world.System<MobileAds>().settings().banner.fillRate, 1.0f);
  EXPECT_EQ(world.System<AdUnitSettings>().bannerUnitId, AdUnitSettings::kDefaultBannerUnit);

  ASSERT_TRUE(AdsSettings::Apply(world,
                                 {{"fill", "0.5"},
                                  {"bannerUnit", "b"},
                                  {"interstitialUnit", "i"},
                                  {"rewardedUnit", ""},
                                  {"rewarded.latency", "2"}},
                                 &why))
      << why;
  EXPECT_EQ(world.System<MobileAds>().settings().interstitial.fillRate, 0.5f);
  EXPECT_EQ(world.System<MobileAds>().settings().rewarded.latencySeconds, 2.0);
  EXPECT_EQ(world.System<AdUnitSettings>().bannerUnitId, "b");
  EXPECT_EQ(world.System<AdUnitSettings>().interstitialUnitId, "i");
  EXPECT_EQ(world.System<AdUnitSettings>().rewardedUnitId, "") << "an empty id switches the placement off";
}

TEST(AdsSettings, SafeAreaInsetsMoveTheBannersRoom) {
  World world;
  std::string why;
  ASSERT_TRUE(AdsSettings::Apply(world, {{"safeLeft", "90"}, {"safeBottom", "48.5"}}, &why)) << why;
  // The second pair is a size: 1080 - 90 = 990 and 1920 - 48.5 = 1871.5.
  EXPECT_EQ(world.System<SafeArea>().rect(), (Rect{{90.0f, 48.5f}, {990.0f, 1871.5f}}));
  EXPECT_FALSE(AdsSettings::Apply(world, {{"safeRight", "10"}, {"safeTop", "-1"}}, &why));
  EXPECT_NE(why.find("safeTop"), std::string::npos) << why;
  EXPECT_EQ(world.System<SafeArea>().right, 0.0f) << "all or nothing";
}

TEST(AdsSettings, CommandLineSettingsReachEveryLaunchAndScriptSettingsOutliveARestart) {
  Log::SetEcho(false);
  testing::TempDir dir;
  GameContent content = GameContent::Default();
  GameSettings settings;
  settings.dataDir = dir.path();
  settings.ads = {{"rewarded.latency", "3"}, {"colour", "red"}};
  GameApp game(settings, content);
  // Capturing starts before Start, because the launch settings are applied, and the bad one
  // reported, during it.
  LogCapture log;
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(log.Count(LogLevel::Error, "colour"), 1) << "a bad setting is an error line and is skipped";
  // Launch pairs stand or fall one by one, unlike a list given to Apply: the bad colour does not
  // cost its neighbour.
  EXPECT_EQ(game.world().System<MobileAds>().settings().rewarded.latencySeconds, 3.0);

  ScriptServices services = content.MakeScriptServices();
  ASSERT_TRUE(services.applyAds);
  std::string why;
  ASSERT_TRUE(services.applyAds(game.world(), {{"interstitial.fill", "0"}}, &why)) << why;
  EXPECT_FALSE(services.applyAds(game.world(), {{"fill", "2"}}, &why));

  ASSERT_TRUE(game.Restart());
  const AdNetworkSettings& after = game.world().System<MobileAds>().settings();
  EXPECT_EQ(after.rewarded.latencySeconds, 3.0);
  EXPECT_EQ(after.interstitial.fillRate, 0.0f);
  EXPECT_EQ(after.banner.fillRate, 1.0f) << "the refused setting was not kept";
  Log::SetEcho(true);
}

}  // namespace
}  // namespace sky
