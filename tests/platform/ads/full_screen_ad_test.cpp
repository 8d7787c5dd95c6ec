/*
 * Shows interstitial and rewarded ads over a running scene and follows them until they close. A
 * test loads an ad through a short-lived loader, attaches a journal, calls Show, and then closes
 * the ad by tap, back key, SDK call or Destroy. The overlay state and the sound change inside the
 * call itself, whereas the ad's events come with the next Step, so the checks before and after a
 * Step differ on purpose. An ad can be shown once, and one overlay at a time holds the screen.
 */
#include "platform/ads/full_screen_ad.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads_test_world.h"
#include "platform/ads/full_screen_ad_loader.h"
#include "platform/audio/audio_output.h"
#include "platform/core/entity.h"
#include "platform/ui/back_navigation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/engine_ui_names.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

using testing::AdsTestWorld;

// Has no behaviour; it gives the back handler a component of the scene to belong to.
class Marker : public ComponentOf<Marker> {};

// What an ad raised, in order.
struct Journal {
  std::vector<std::string> events;

  // The handlers capture this, so the journal must stay in place while the ad can raise events.
  void Listen(FullScreenAd& ad) {
    ad.onAdShown.Subscribe([this] { events.push_back("shown"); });
    ad.onAdImpression.Subscribe([this] { events.push_back("impression"); });
    ad.onAdClicked.Subscribe([this] { events.push_back("clicked"); });
    ad.onAdDismissed.Subscribe([this] { events.push_back("dismissed"); });
    ad.onAdFailedToShow.Subscribe(
        [this](const AdError& e) { events.push_back("failedToShow " + std::to_string(e.code)); });
    // Only rewarded ads have the reward event. For an interstitial the cast gives null and the
    // subscription is skipped, so one journal serves both kinds.
    if (auto* rewarded = dynamic_cast<RewardedAd*>(&ad))
      rewarded->onUserEarnedReward.Subscribe([this](const AdReward&) { events.push_back("reward"); });
  }
  using Events = std::vector<std::string>;
};

template <class Ad>
std::shared_ptr<Ad> LoadAd(AdsTestWorld& ads) {
  // The loader ends with this function, while the ad it delivered lives on in the returned
  // pointer. If no ad came, that pointer is null.
  FullScreenAdLoader<Ad> loader(ads.sdk());
  std::shared_ptr<Ad> ad;
  loader.onAdLoaded.Subscribe([&](std::shared_ptr<Ad> loaded) { ad = std::move(loaded); });
  loader.Load(AdRequestConfiguration::ForAdUnit("unit"));
  ads.StepSeconds(ads.sdk().settings().interstitial.latencySeconds);
  return ad;
}

// A scene whose whole screen is a button.
struct SceneUnderTheAd {
  // The click handler captures this, so the object must not be copied or moved once built, and
  // must last as long as taps are made.
  explicit SceneUnderTheAd(World& world) {
    Entity& canvas = world.Create("SceneCanvas");
    canvas.Add<Canvas>();
    Entity& object = world.Create("SceneButton", &canvas.transform());
    // Filling the whole canvas lets a tap at any point reach the button unless something lies
    // above it.
    object.Add<UIRect>().Stretch();
    object.Add<UIImage>();
    button = &object.Add<UIButton>();
    button->clicked.Connect([this] { ++clicks; });
  }
  UIButton* button = nullptr;
  int clicks = 0;
};

// Uses the tap counter of the scene below as the measure of cover: a tap at one fixed point counts
// nothing while the ad is up and counts one after it has closed.
TEST(FullScreenAd, ShownAdCoversEverySceneUntilItsCloseButtonIsTapped) {
  AdsTestWorld ads;
  SceneUnderTheAd scene(ads.world());
  auto ad = LoadAd<InterstitialAd>(ads);
  ASSERT_NE(ad, nullptr);
  Journal journal;
  journal.Listen(*ad);

  ad->Show();
  EXPECT_TRUE(journal.events.empty()) << "events come between frames, not inside Show()";
  EXPECT_EQ(ads.sdk().overlay(), AdFormat::Interstitial);
  ASSERT_NE(UiQuery::FindShown(ads.world(), EngineUiNames::kAdOverlay), nullptr);
  ASSERT_NE(UiQuery::FindShown(ads.world(), EngineUiNames::kAdCloseButton), nullptr);
  // The scene's canvas never has its order set, so the ad's canvas needs a higher one to lie on
  // top.
  EXPECT_GT(ads.world().FindByName(EngineUiNames::kAdCanvas)->Get<Canvas>()->sortingOrder, 0);
  ads.Step();
  EXPECT_EQ(journal.events, (Journal::Events{"shown", "impression"}));

  ads.Tap(glm::vec2(540.0f, 400.0f));
  EXPECT_EQ(scene.clicks, 0) << "the scene under the ad takes no tap";

  ASSERT_TRUE(ads.Tap(EngineUiNames::kAdCloseButton));
  // The overlay is gone as soon as the tap returns; the "dismissed" event follows with the next
  // frame.
  EXPECT_FALSE(ads.sdk().overlay().has_value());
  ads.Step();
  EXPECT_EQ(UiQuery::FindShown(ads.world(), EngineUiNames::kAdOverlay), nullptr);
  EXPECT_EQ(journal.events, (Journal::Events{"shown", "impression", "dismissed"}));
  EXPECT_EQ(ads.sdk().interstitialsShown(), 1);
  EXPECT_EQ(ads.sdk().rewardedShown(), 0);

  ads.Tap(glm::vec2(540.0f, 400.0f));
  EXPECT_EQ(scene.clicks, 1) << "the scene takes taps again";
}

TEST(FullScreenAd, BackKeyClosesTheAdBeforeTheScenesWindow) {
  AdsTestWorld ads;
  Entity& window = ads.world().Create("Window");
  int windowCloses = 0;
  BackNavigation& back = ads.world().System<BackNavigation>();
  // Counts the call and returns true, which tells the back navigation that the key was used.
  back.SetHandler(window.Add<Marker>(), [&] { return ++windowCloses > 0; });
  auto ad = LoadAd<InterstitialAd>(ads);
  Journal journal;
  journal.Listen(*ad);
  ad->Show();
  ads.Step();

  // The window registered its handler before the ad was shown, yet the ad gets the key first and
  // uses it up.
  EXPECT_TRUE(back.Back());
  EXPECT_EQ(windowCloses, 0);
  EXPECT_FALSE(ads.sdk().overlay().has_value());
  ads.Step();
  EXPECT_EQ(journal.events.back(), "dismissed");

  EXPECT_TRUE(back.Back());
  EXPECT_EQ(windowCloses, 1) << "with the ad gone the key reaches the scene again";
}

// A 5 s watch time: the reward comes once it is over, and only the player closes the ad.
TEST(FullScreenAd, RewardComesOnlyOnceTheWatchTimeIsOver) {
  struct Case {
    // Frames at 60 a second, counted from Show.
    int closeAfterFrames;
    const char* overlayText;  // just before the player closes the ad
    bool rewarded;
  };
  // The remaining time is rounded up to whole seconds. After 185 frames 3.08 s have passed and
  // 1.92 s are left, shown as 2; after 295 frames 0.08 s are left, still shown as 1. The five
  // frames on either side keep the cases clear of the exact moment at which the reward falls due.
  const Case cases[] = {
      {60 * 3 + 5, "Reward in 2 s", false},
      {60 * 5 - 5, "Reward in 1 s", false},
      {60 * 5 + 5, "Reward earned: close the ad", true},
      {60 * 7, "Reward earned: close the ad", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closeAfterFrames);
    AdsTestWorld ads;
    ads.sdk().settings().rewardedWatchSeconds = 5.0;
    auto ad = LoadAd<RewardedAd>(ads);
    Journal journal;
    journal.Listen(*ad);
    ad->Show();
    ads.Step(c.closeAfterFrames);
    EXPECT_EQ(ads.sdk().overlay(), AdFormat::Rewarded) << "the player closes it";
    EXPECT_EQ(UiQuery::FindShown(ads.world(), EngineUiNames::kAdOverlayText)->Get<UIText>()->text(),
              c.overlayText);
    ASSERT_TRUE(ads.Tap(EngineUiNames::kAdCloseButton));
    // Runs on for ten seconds, twice the watch time, so a reward that still came after an early
    // close would show up.
    ads.Step(60 * 10);
    const Journal::Events expected = c.rewarded
                                         ? Journal::Events{"shown", "impression", "reward", "dismissed"}
                                         : Journal::Events{"shown", "impression", "dismissed"};
    EXPECT_EQ(journal.events, expected);
    // A show counts even when the player leaves before the reward.
    EXPECT_EQ(ads.sdk().rewardedShown(), 1);
  }
}

// Two refusals with different codes: the second ad is not ready while the first holds the screen,
// and the first is used up once it has been shown. Neither refusal may disturb the overlay or
// raise the count of shows.
TEST(FullScreenAd, ShowsOnceAndNeverOverAnotherAd) {
  AdsTestWorld ads;
  auto first = LoadAd<InterstitialAd>(ads);
  auto second = LoadAd<RewardedAd>(ads);
  Journal one;
  Journal two;
  one.Listen(*first);
  two.Listen(*second);
  first->Show();
  second->Show();
  ads.Step();
  EXPECT_EQ(ads.sdk().overlay(), AdFormat::Interstitial);
  EXPECT_EQ(two.events, (Journal::Events{"failedToShow " + std::to_string(AdError::kAdNotReady)}));

  // Clears the screen first, so the next refusal can only be about the ad having been used.
  ads.sdk().CloseOverlay();
  first->Show();
  ads.Step();
  EXPECT_FALSE(ads.sdk().overlay().has_value());
  EXPECT_EQ(one.events.back(), "failedToShow " + std::to_string(AdError::kAdAlreadyUsed));
  EXPECT_EQ(ads.sdk().interstitialsShown(), 1);
}

TEST(FullScreenAd, FailedShowLeavesTheScreenAsItWas) {
  AdsTestWorld ads;
  auto ad = LoadAd<InterstitialAd>(ads);
  // Set after the load, so the ad itself is good and the failure belongs to the show.
  ads.sdk().settings().interstitial.showFailureRate = 1.0f;
  Journal journal;
  journal.Listen(*ad);
  ad->Show();
  ads.Step();
  EXPECT_FALSE(ads.sdk().overlay().has_value());
  EXPECT_EQ(ads.world().FindByName(EngineUiNames::kAdOverlay), nullptr);
  EXPECT_EQ(journal.events, (Journal::Events{"failedToShow " + std::to_string(AdError::kInternalError)}));
  EXPECT_EQ(ads.sdk().interstitialsShown(), 0);
}

// The overlay does not belong to the scene it was opened over, so it must stay up and its close
// button must still work in the next scene.
TEST(FullScreenAd, AdOnTheScreenSurvivesASceneLoad) {
  AdsTestWorld ads;
  ads.world().RegisterScene("Next", [](World& w) { w.Create("NextSceneObject"); });
  auto ad = LoadAd<InterstitialAd>(ads);
  ad->Show();
  ads.world().LoadScene("Next");
  ads.Step(2);
  EXPECT_EQ(ads.world().sceneName(), "Next");
  EXPECT_NE(UiQuery::FindShown(ads.world(), EngineUiNames::kAdOverlay), nullptr);
  EXPECT_TRUE(ads.Tap(EngineUiNames::kAdCloseButton));
  EXPECT_FALSE(ads.sdk().overlay().has_value());
}

TEST(FullScreenAd, DestroyedAdLeavesTheScreenWithoutAWord) {
  AdsTestWorld ads;
  auto ad = LoadAd<InterstitialAd>(ads);
  Journal journal;
  journal.Listen(*ad);
  ad->Show();
  // No frame lies between Show and Destroy, so even the waiting "shown" event has to be dropped.
  ad->Destroy();
  ads.Step(3);
  EXPECT_FALSE(ads.sdk().overlay().has_value());
  EXPECT_EQ(ads.world().FindByName(EngineUiNames::kAdOverlay), nullptr);
  EXPECT_TRUE(journal.events.empty());
  ad->Show();
  ads.Step();
  EXPECT_TRUE(journal.events.empty()) << "a destroyed ad raises nothing";
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// The silence is tied to the overlay, not to the events: it starts before the first Step after
// Show and ends with the closing tap itself.
TEST(FullScreenAd, EverySoundIsHushedWhileTheAdIsOnTheScreen) {
  AdsTestWorld ads;
  AudioOutput& audio = ads.world().System<AudioOutput>();
  auto ad = LoadAd<InterstitialAd>(ads);
  ASSERT_NE(ad, nullptr);
  ad->Show();
  EXPECT_TRUE(audio.silenced());
  ads.Step();
  ASSERT_TRUE(ads.Tap(EngineUiNames::kAdCloseButton));
  EXPECT_FALSE(audio.silenced());
}

}  // namespace
}  // namespace sky
