/*
 * Checks how an ad loader answers: when, how often, with which error, and when not at all. Each
 * request goes from the loader to the simulated SDK and comes back as either a loaded ad or an
 * error, during a later frame and not inside Load. The settings in force decide the outcome, and a
 * rate between zero and one draws on the world's seeded random numbers. The tests also end the
 * loader or the world while requests are still open, since those must then stay unanswered.
 */
#include "platform/ads/full_screen_ad_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ads/ads_test_world.h"

namespace sky {
namespace {

using testing::AdsTestWorld;

// Writes down what a loader answers.
struct Answers {
  // Holding the pointers keeps the delivered ads alive for as long as the answers are examined.
  std::vector<std::shared_ptr<InterstitialAd>> loaded;
  std::vector<AdError> failed;

  // The same Answers may listen to several loaders, and their results then run together. The
  // handlers capture this, so it must not move while a loader can still answer.
  void Listen(InterstitialAdLoader& loader) {
    loader.onAdLoaded.Subscribe(
        [this](std::shared_ptr<InterstitialAd> ad) { loaded.push_back(std::move(ad)); });
    loader.onAdFailedToLoad.Subscribe([this](const AdError& error) { failed.push_back(error); });
  }
  // Successes and failures together, so a check for zero rules out an answer of either kind.
  size_t count() const { return loaded.size() + failed.size(); }
};

// At 60 frames a second the latency of 0.5 s equals 30 frames. Time is up at the end of frame 30,
// but the answer is handed out in frame 31.
TEST(FullScreenAdLoader, AnswersBetweenFramesOnceTheLatencyHasPassed) {
  AdsTestWorld ads;
  ads.sdk().settings().interstitial.latencySeconds = 0.5;
  InterstitialAdLoader loader(ads.sdk());
  Answers answers;
  answers.Listen(loader);

  loader.Load(AdRequestConfiguration::ForAdUnit("unit-a"));
  EXPECT_EQ(answers.count(), 0u) << "never inside the call";
  ads.Step(30);  // 0.5 s have passed only at the end of the 30th frame
  EXPECT_EQ(answers.count(), 0u);
  ads.Step();
  ASSERT_EQ(answers.loaded.size(), 1u);
  EXPECT_EQ(answers.loaded[0]->adUnitId(), "unit-a");
  EXPECT_EQ(answers.loaded[0]->format(), AdFormat::Interstitial);
  // Another second of frames would bring out a repeated answer to the same request.
  ads.Step(60);
  EXPECT_EQ(answers.count(), 1u) << "one answer per load";
}

struct LoadFailureCase {
  const char* name;
  // Key and value pairs, passed to Configure as text in this order. An empty list leaves the
  // defaults in place.
  std::vector<std::pair<std::string, std::string>> settings;
  std::string adUnitId;
  int32_t code;
};

// GoogleTest finds this by argument type and prints a failing case as, for example, "NoFill with
// fill = 0, unit unit -> error" and the code, instead of raw bytes.
void PrintTo(const LoadFailureCase& c, std::ostream* os) {
  *os << c.name << " with ";
  if (c.settings.empty()) *os << "defaults";
  for (size_t i = 0; i < c.settings.size(); ++i) {
    *os << (i == 0 ? "" : ", ") << c.settings[i].first << " = " << c.settings[i].second;
  }
  *os << ", unit " << (c.adUnitId.empty() ? "(empty)" : c.adUnitId) << " -> error " << c.code;
}

class FullScreenAdLoaderFailure : public ::testing::TestWithParam<LoadFailureCase> {};

TEST_P(FullScreenAdLoaderFailure, ReportsWhyNoAdCame) {
  const LoadFailureCase& c = GetParam();
  AdsTestWorld ads;
  // Settings go in before the load. A rejected key stops the test here, since the case would
  // otherwise run with the defaults and blame the loader.
  for (const auto& [key, value] : c.settings) ASSERT_TRUE(ads.sdk().Configure(key, value, nullptr)) << key;
  InterstitialAdLoader loader(ads.sdk());
  Answers answers;
  answers.Listen(loader);
  loader.Load(AdRequestConfiguration::ForAdUnit(c.adUnitId));
  ads.StepSeconds(1.0);
  EXPECT_TRUE(answers.loaded.empty());
  ASSERT_EQ(answers.failed.size(), 1u);
  EXPECT_EQ(answers.failed[0].code, c.code);
  EXPECT_FALSE(answers.failed[0].message.empty());
}

// A key without a prefix applies across formats, while "interstitial." narrows it to one. The last
// case changes no setting, so its error comes from the empty unit alone. The names become part of
// the test names, so they must be unique and made of plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullScreenAdLoaderFailure,
    ::testing::Values(LoadFailureCase{"NoFill", {{"fill", "0"}}, "unit", AdError::kNoFill},
                      LoadFailureCase{"FormatNoFill", {{"interstitial.fill", "0"}}, "unit", AdError::kNoFill},
                      LoadFailureCase{"NetworkError", {{"fail", "1"}}, "unit", AdError::kNetworkError},
                      LoadFailureCase{"EmptyUnit", {}, "", AdError::kInvalidRequest}),
    [](const auto& info) { return std::string(info.param.name); });

// The other formats are set to fail with certainty, so if a prefix were ignored this load would
// fail.
TEST(FullScreenAdLoader, SettingsOfAnotherFormatLeaveThisOneFilled) {
  AdsTestWorld ads;
  ASSERT_TRUE(ads.sdk().Configure("rewarded.fill", "0", nullptr));
  ASSERT_TRUE(ads.sdk().Configure("banner.fail", "1", nullptr));
  InterstitialAdLoader loader(ads.sdk());
  Answers answers;
  answers.Listen(loader);
  loader.Load(AdRequestConfiguration::ForAdUnit("unit"));
  ads.StepSeconds(1.0);
  EXPECT_EQ(answers.loaded.size(), 1u);
}

// Two ways to abandon an open request: calling Destroy, and letting the loader go out of scope.
// Both loaders report to the same Answers, so the single count of zero covers both.
TEST(FullScreenAdLoader, DestroyedOrReleasedLoaderHearsNothing) {
  AdsTestWorld ads;
  Answers answers;
  InterstitialAdLoader destroyed(ads.sdk());
  answers.Listen(destroyed);
  destroyed.Load(AdRequestConfiguration::ForAdUnit("unit"));
  destroyed.Destroy();
  destroyed.Load(AdRequestConfiguration::ForAdUnit("unit"));  // ignored once destroyed
  {
    auto released = std::make_unique<InterstitialAdLoader>(ads.sdk());
    answers.Listen(*released);
    // The loader ends at the closing brace with this request still open, so the pending answer
    // must not reach for it afterwards.
    released->Load(AdRequestConfiguration::ForAdUnit("unit"));
  }
  ads.StepSeconds(2.0);
  EXPECT_EQ(answers.count(), 0u);
  EXPECT_TRUE(destroyed.destroyed());
}

// A request still on its way when the world ends is never answered, and a load after it asks
// nobody: nothing reaches the listeners, not even from a world made afterwards.
TEST(FullScreenAdLoader, LoaderThatOutlivesItsWorldIsHarmless) {
  // Held by pointer so that the world can end before the loader, the reverse of the usual order of
  // locals.
  auto ads = std::make_unique<AdsTestWorld>();
  InterstitialAdLoader loader(ads->sdk());
  Answers answers;
  answers.Listen(loader);
  loader.Load(AdRequestConfiguration::ForAdUnit("unit"));
  ads.reset();
  // The loader was built on an SDK that has ended with its world, so this call must notice that
  // and do nothing.
  loader.Load(AdRequestConfiguration::ForAdUnit("unit"));
  AdsTestWorld next;
  next.StepSeconds(5.0);
  EXPECT_EQ(answers.count(), 0u);
  // The end of the world does not count as Destroy: the flag changes only with the explicit call
  // below.
  EXPECT_FALSE(loader.destroyed());
  loader.Destroy();
  EXPECT_TRUE(loader.destroyed());
}

// The fill pattern of 24 loads at a fill rate of one half.
std::vector<bool> FillPattern(uint64_t seed) {
  AdsTestWorld ads(seed);
  ads.sdk().settings().interstitial.fillRate = 0.5f;
  InterstitialAdLoader loader(ads.sdk());
  std::vector<bool> filled;
  loader.onAdLoaded.Subscribe([&](std::shared_ptr<InterstitialAd>) { filled.push_back(true); });
  loader.onAdFailedToLoad.Subscribe([&](const AdError&) { filled.push_back(false); });
  // The 24 requests are open at the same time, so one wait is enough, and the loader must answer
  // each of them separately.
  for (int i = 0; i < 24; ++i) loader.Load(AdRequestConfiguration::ForAdUnit("unit"));
  ads.StepSeconds(1.0);
  return filled;
}

// The same seed has to repeat the pattern exactly, and another seed has to give a different one.
// With 24 even draws, two unrelated patterns would agree about once in 16.8 million, and both
// outcomes are practically sure to occur. As the seeds are fixed, the result does not vary between
// runs.
TEST(FullScreenAdLoader, ChanceFollowsTheWorldSeed) {
  const std::vector<bool> first = FillPattern(7);
  ASSERT_EQ(first.size(), 24u);
  EXPECT_EQ(FillPattern(7), first);
  EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
  EXPECT_NE(FillPattern(8), first);
}

// Two worlds with one seed produce the same numbers until one of them draws. After five loads at
// full fill and one at zero, the next value must still match the untouched world's; a single draw
// would have shifted the sequence by one.
TEST(FullScreenAdLoader, CertainAnswersDrawNoRandomNumber) {
  AdsTestWorld ads(5);
  AdsTestWorld untouched(5);
  InterstitialAdLoader loader(ads.sdk());
  for (int i = 0; i < 5; ++i) loader.Load(AdRequestConfiguration::ForAdUnit("unit"));
  ads.sdk().settings().interstitial.fillRate = 0.0f;
  loader.Load(AdRequestConfiguration::ForAdUnit("unit"));
  EXPECT_EQ(ads.world().random().Value(), untouched.world().random().Value());
}

}  // namespace
}  // namespace sky
