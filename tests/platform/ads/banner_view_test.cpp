/*
 * Drives banner ads through load, show, tap and destroy in a simulated world, and checks three
 * views of the result: the BannerView itself, the SDK's flags and counters, and the UI element
 * found by name. A banner is created against the SDK, asked to load, and can be shown only after
 * the load latency has been stepped through. Geometry is visible as soon as Show returns, while
 * events are read after a further Step. Several tests therefore attach their Journal late, so that
 * it holds just the events under test.
 */
#include "platform/ads/banner_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ads_test_world.h"
#include "platform/core/entity.h"
#include "platform/ui/engine_ui_names.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

using testing::AdsTestWorld;

// Turns the banner's separate events into one ordered list of words, so that a test can compare
// content and order at once.
struct Journal {
  std::vector<std::string> events;
  // The handlers capture this, so the journal must stay at the same address and must not be gone
  // while the banner can still raise events.
  void Listen(BannerView& banner) {
    banner.onAdLoaded.Subscribe([this] { events.push_back("loaded"); });
    banner.onAdFailedToLoad.Subscribe(
        [this](const AdError& e) { events.push_back("failed " + std::to_string(e.code)); });
    banner.onAdImpression.Subscribe([this] { events.push_back("impression"); });
    banner.onAdClicked.Subscribe([this] { events.push_back("clicked"); });
    banner.onAdLeftApplication.Subscribe([this] { events.push_back("left"); });
    banner.onAdReturnedToApplication.Subscribe([this] { events.push_back("returned"); });
  }
  using Events = std::vector<std::string>;
};

// Steps exactly the latency that the settings hold at the time, so a test that changes it
// beforehand still gets an answered load. The outcome is not checked here; a caller that depends
// on it asserts loaded() or shown().
std::shared_ptr<BannerView> LoadedBanner(AdsTestWorld& ads, AdSize size,
                                         AdPosition position = AdPosition::Bottom) {
  auto banner = BannerView::Create(ads.sdk(), "banner-unit", size, position);
  banner->LoadAd(AdRequest{});
  ads.StepSeconds(ads.sdk().settings().banner.latencySeconds);
  return banner;
}

// The banner element as the UI lays it out, in pixels.
Rect ElementRect(World& world) {
  // With no element shown the result is an empty rectangle, so a comparison fails with numbers
  // instead of dereferencing null.
  const Entity* element = UiQuery::FindShown(world, EngineUiNames::kAdBanner);
  return element ? element->Get<UIRect>()->ScreenRect() : Rect{};
}

// Positions come from scaled floats, so the comparison allows a hundredth of a pixel on each
// number.
void ExpectNear(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.min.x, want.min.x, 0.01f);
  EXPECT_NEAR(got.min.y, want.min.y, 0.01f);
  EXPECT_NEAR(got.size.x, want.size.x, 0.01f);
  EXPECT_NEAR(got.size.y, want.size.y, 0.01f);
}

// The size is given in dp and the result in pixels: at 2 pixels per dp, 300 x 50 becomes 600 x
// 100. The free width is 720 - 100 = 620, which leaves 10 pixels on each side, so x is 100 + 10 =
// 110.
TEST(BannerView, LoadedBannerShowsAtTheBottomCentreOfTheSafeArea) {
  // A screen off the reference size, so the canvas scale is not one.
  AdsTestWorld ads(1, {720.0f, 1280.0f});
  ads.sdk().settings().pixelsPerDp = 2.0f;
  SafeArea& safe = ads.world().System<SafeArea>();
  safe.left = 100.0f;  // a cut-out at the left side
  safe.bottom = 40.0f;
  auto banner = LoadedBanner(ads, AdSize{300, 50});
  Journal journal;
  // Listening starts after the load was answered, which is why "loaded" is missing from the events
  // expected below.
  journal.Listen(*banner);
  ASSERT_TRUE(banner->loaded());
  EXPECT_FALSE(banner->shown()) << "shown only when asked";

  banner->Show();
  EXPECT_TRUE(banner->shown());
  EXPECT_TRUE(ads.sdk().bannerShown());
  // 600 x 100 pixels, centred in the 620 pixels from x = 100 to 720, on the safe area's bottom.
  const Rect want{{110.0f, 40.0f}, {600.0f, 100.0f}};
  ExpectNear(banner->screenRect(), want);
  // The banner's own figure and the laid-out element must agree, although the canvas works in
  // scaled units.
  ExpectNear(ElementRect(ads.world()), want);
  ads.Step();
  EXPECT_EQ(journal.events, (Journal::Events{"impression"}));
}

TEST(BannerView, OtherPositionsKeepInsideTheSafeArea) {
  AdsTestWorld ads;
  ads.sdk().settings().pixelsPerDp = 1.0f;
  ads.world().System<SafeArea>().top = 80.0f;
  auto topRight = LoadedBanner(ads, AdSize{200, 50}, AdPosition::TopRight);
  topRight->Show();
  // The y axis runs upwards from the bottom. On the 1080 x 1920 screen x is 1080 - 200 = 880, and
  // y is 1920 - 80 - 50 = 1790, the lower edge of the banner.
  ExpectNear(topRight->screenRect(), Rect{{880.0f, 1790.0f}, {200.0f, 50.0f}});
}

TEST(BannerView, NothingShowsBeforeTheLoadOrAfterAFailedOne) {
  AdsTestWorld ads;
  auto early = BannerView::Create(ads.sdk(), "banner-unit", AdSize{320, 50}, AdPosition::Bottom);
  early->LoadAd(AdRequest{});
  // No frame has passed since LoadAd, so the request is still open. This banner stays alive
  // through the steps below, so the later checks that no banner is up also cover this early Show.
  early->Show();
  EXPECT_FALSE(early->shown());

  // A rate of zero makes the no-fill certain rather than a matter of chance.
  ads.sdk().settings().banner.fillRate = 0.0f;
  auto failing = BannerView::Create(ads.sdk(), "banner-unit", AdSize{320, 50}, AdPosition::Bottom);
  Journal journal;
  journal.Listen(*failing);
  failing->LoadAd(AdRequest{});
  ads.StepSeconds(1.0);
  failing->Show();
  EXPECT_EQ(journal.events, (Journal::Events{"failed " + std::to_string(AdError::kNoFill)}));
  EXPECT_FALSE(failing->shown());
  EXPECT_FALSE(ads.sdk().bannerShown());
  // Looks the entity up by name instead of through FindShown, so even a hidden element left behind
  // would fail the test.
  EXPECT_EQ(ads.world().FindByName(EngineUiNames::kAdBanner), nullptr);

  auto empty = BannerView::Create(ads.sdk(), "banner-unit", AdSize{}, AdPosition::Bottom);
  Journal emptyJournal;
  emptyJournal.Listen(*empty);
  // Ads fill again from here, so the error for the empty size cannot be put down to a lack of
  // fill.
  ads.sdk().settings().banner.fillRate = 1.0f;
  empty->LoadAd(AdRequest{});
  ads.StepSeconds(1.0);
  EXPECT_EQ(emptyJournal.events, (Journal::Events{"failed " + std::to_string(AdError::kInvalidRequest)}));
}

// Showing a second banner takes the first one off the screen, and loading another scene removes
// the second as well. A full-screen ad behaves differently and stays up across a scene load.
TEST(BannerView, OneBannerIsOnTheScreenAndItGoesWithItsScene) {
  AdsTestWorld ads;
  ads.world().RegisterScene("Next", [](World& w) { w.Create("NextSceneObject"); });
  auto first = LoadedBanner(ads, AdSize{320, 50});
  auto second = LoadedBanner(ads, AdSize{360, 54});
  first->Show();
  second->Show();
  EXPECT_FALSE(first->shown());
  EXPECT_TRUE(second->shown());
  ads.Step();
  int elements = 0;
  // Entities already marked destroyed can still be in the list, so they are left out of the count.
  for (const auto& o : ads.world().objects())
    elements += !o->destroyed() && o->name() == EngineUiNames::kAdBanner;
  EXPECT_EQ(elements, 1);
  // Counts shows, not banners now on the screen: both shows are included although one element
  // remains.
  EXPECT_EQ(ads.sdk().bannersShown(), 2);

  ads.world().LoadScene("Next");
  ads.Step();
  EXPECT_FALSE(second->shown());
  EXPECT_FALSE(ads.sdk().bannerShown());
  EXPECT_EQ(ads.world().FindByName(EngineUiNames::kAdBanner), nullptr);
}

TEST(BannerView, TapLeavesTheGameAndComesBackAFrameLater) {
  AdsTestWorld ads;
  auto banner = LoadedBanner(ads, AdSize{360, 54});
  banner->Show();
  // Lets the impression go by before the journal listens, so that the list starts with the tap.
  ads.Step();
  Journal journal;
  journal.Listen(*banner);
  ASSERT_TRUE(ads.Tap(EngineUiNames::kAdBanner));
  // The tap's events arrive with the next frame, and the return needs one frame more, which is why
  // the two steps are checked separately.
  ads.Step();
  EXPECT_EQ(journal.events, (Journal::Events{"clicked", "left"}));
  ads.Step();
  EXPECT_EQ(journal.events, (Journal::Events{"clicked", "left", "returned"}));
}

TEST(BannerView, DestroyedBannerLeavesTheScreenAndHearsNothing) {
  AdsTestWorld ads;
  auto banner = LoadedBanner(ads, AdSize{360, 54});
  banner->Show();
  Journal journal;
  journal.Listen(*banner);
  // Destroyed before a frame has passed since Show, so the impression still waiting must be
  // dropped too.
  banner->Destroy();
  ads.Step(2);
  EXPECT_FALSE(ads.sdk().bannerShown());
  EXPECT_TRUE(journal.events.empty());
  // Load and Show after Destroy must be harmless calls without effect, even when the latency has
  // long passed.
  banner->LoadAd(AdRequest{});
  ads.StepSeconds(1.0);
  banner->Show();
  EXPECT_FALSE(banner->shown());
}

}  // namespace
}  // namespace sky
