/*
 * Checks that a scene requests one bottom banner, sized in dp from the width of the safe area, and
 * shows it once it has loaded. The request goes out by the first frame after the component is
 * made, so screen size, insets, density and fill rate are set before that frame. A failed banner
 * is not requested again within its scene, while loading a scene removes the old banner and brings
 * a request for a new one.
 */
#include "ads/sticky_banner_ads.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ads/ad_unit_settings.h"
#include "ads/ads_test_game.h"
#include "platform/ads/ads_test_world.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/ui_query.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

using testing::AdsTestGame;
using testing::AdsTestWorld;

class StickyBannerADSTest : public ::testing::Test {
 protected:
  StickyBannerADS& Create() {
    StickyBannerADS& banner = ads.world().Create("StickyBannerADS").Add<StickyBannerADS>();
    ads.Step();  // the request goes out before the first frame
    return banner;
  }
  AdsTestWorld ads;
};

TEST_F(StickyBannerADSTest, RequestsOneBannerSizedForTheSafeWidthAndShowsItOnceLoaded) {
  // Read before the component exists, to show that it is the component that sets the flag.
  EXPECT_FALSE(ads.sdk().ageRestrictedUser());
  StickyBannerADS& component = Create();
  EXPECT_TRUE(ads.sdk().ageRestrictedUser()) << "set before the request";
  ASSERT_NE(*component.banner, nullptr);
  EXPECT_EQ(component.banner->adUnitId(), AdUnitSettings::kDefaultBannerUnit);
  EXPECT_EQ(component.banner->position(), AdPosition::Bottom);
  EXPECT_EQ(component.banner->size(), ads.sdk().StickyBannerSize(360));  // 1080 px at 3 px a dp
  EXPECT_FALSE(component.banner->shown());

  ads.StepSeconds(0.5);
  EXPECT_TRUE(component.banner->shown());
  const Rect rect = component.banner->screenRect();
  EXPECT_EQ(rect.min.y, 0.0f) << "at the bottom";
  // Half of the 1080 px width: the banner is centred.
  EXPECT_NEAR(rect.center().x, 540.0f, 0.01f);
  EXPECT_NE(UiQuery::FindShown(ads.world(), SceneNames::kAdBanner), nullptr);
  ads.StepSeconds(5.0);
  EXPECT_EQ(ads.sdk().bannersShown(), 1) << "one banner in a scene";
}

struct WidthCase {
  float screenWidth;
  float leftInset;
  float rightInset;
  float density;
  // The safe width in whole pixels divided by the density: 1080 - 90 = 990 px at 3 px a dp gives
  // 330.
  int32_t widthDp;
};

// GoogleTest finds this overload through the namespace of WidthCase and names a failing case with
// it, instead of printing the struct's bytes.
void PrintTo(const WidthCase& c, std::ostream* os) {
  *os << c.screenWidth << "px, insets " << c.leftInset << " and " << c.rightInset << ", " << c.density
      << "x -> " << c.widthDp << "dp";
}

// Does not share the fixture above, because its world is made before a test can choose the screen
// width.
class StickyBannerADSWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(StickyBannerADSWidth, TakesTheSafeAreasWholePixelsInDp) {
  const WidthCase& c = GetParam();
  AdsTestWorld ads(1, {c.screenWidth, 1920.0f});
  // Density and insets come before the component, since its request reads them in the step below.
  ads.sdk().settings().pixelsPerDp = c.density;
  SafeArea& safe = ads.world().System<SafeArea>();
  safe.left = c.leftInset;
  safe.right = c.rightInset;
  StickyBannerADS& component = ads.world().Create("StickyBannerADS").Add<StickyBannerADS>();
  ads.Step();
  ASSERT_NE(*component.banner, nullptr);
  EXPECT_EQ(component.banner->size().width, c.widthDp);
}

INSTANTIATE_TEST_SUITE_P(Cases, StickyBannerADSWidth,
                         ::testing::Values(
                             // 1079.6 px are passed on as 1079, not rounded up to 1080.
                             WidthCase{1079.6f, 0.0f, 0.0f, 1.0f, 1079},
                             // A cut-out at one side: the safe area's width, not the screen's.
                             WidthCase{1080.0f, 90.0f, 0.0f, 3.0f, 330},
                             WidthCase{1080.0f, 45.0f, 45.0f, 3.0f, 330},
                             WidthCase{1440.0f, 0.0f, 0.0f, 4.0f, 360},
                             WidthCase{720.0f, 0.0f, 0.0f, 2.0f, 360}));

TEST_F(StickyBannerADSTest, FailedBannerLeavesTheBottomFreeForTheRestOfTheScene) {
  ads.sdk().settings().banner.fillRate = 0.0f;
  StickyBannerADS& component = Create();
  // The request has already failed; at this rate a retry would be filled and would show within the
  // 30 s.
  ads.sdk().settings().banner.fillRate = 1.0f;
  ads.StepSeconds(30.0);
  EXPECT_FALSE(component.banner->shown());
  EXPECT_FALSE(ads.sdk().bannerShown());
  // The banner's object does not exist at all, which says more than that it is hidden.
  EXPECT_EQ(ads.world().FindByName(SceneNames::kAdBanner), nullptr);
}

TEST(StickyBannerADS, ConstructionSceneCarriesTheBannerAndANewSceneRequestsAnother) {
  AdsTestGame game({}, ConstructRequest{0, 10});
  ASSERT_TRUE(game.started());
  game.StepSeconds(1.0);
  EXPECT_EQ(game.Ads()["bannerShown"], true);
  EXPECT_EQ(game.State()["windows"][SceneNames::kAdBanner], true);
  // The banner leaves the middle of the screen, where the block is dropped, to the game.
  const Entity* banner = UiQuery::FindShown(game.world(), SceneNames::kAdBanner);
  ASSERT_NE(banner, nullptr);
  // Screen y grows upwards from the bottom edge, so a small value means low on the screen.
  EXPECT_LT(UiQuery::ScreenCenter(game.world(), SceneNames::kAdBanner)->y, 300.0f);

  // Loading the same scene again is enough: the banner belongs to the scene and does not persist.
  game.world().LoadScene(SceneNames::kConstructionScene);
  // After one frame the old banner is gone and the new one has not loaded yet.
  game.Step();
  EXPECT_EQ(game.Ads()["bannerShown"], false) << "the old scene's banner went with it";
  game.StepSeconds(1.0);
  EXPECT_EQ(game.Ads()["bannerShown"], true);
  // The count runs over the whole game: one banner from each of the two scene loads.
  EXPECT_EQ(game.world().System<MobileAds>().bannersShown(), 2);
}

}  // namespace
}  // namespace sky
