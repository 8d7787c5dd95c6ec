/*
 * Checks the SDK-wide arithmetic and settings on which the ad formats rest: conversion between
 * pixels and dp, the height of a sticky banner, the density taken from the screen, and settings
 * given as text. The size tests are tables, each row building a fresh world with its own screen or
 * density. Banner height depends on the density, because its limit is a share of the screen in
 * pixels while the size is in whole dp.
 */
#include "platform/ads/mobile_ads.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/ads/ads_test_world.h"

namespace sky {
namespace {

using testing::AdsTestWorld;

struct DpCase {
  float density;
  int32_t pixels;
  int32_t dp;
};

// GoogleTest picks this up by type, so a failing row prints as "1079px at 3x -> 360dp".
void PrintTo(const DpCase& c, std::ostream* os) {
  *os << c.pixels << "px at " << c.density << "x -> " << c.dp << "dp";
}

class MobileAdsPixels : public ::testing::TestWithParam<DpCase> {};

TEST_P(MobileAdsPixels, ConvertsWholePixelsToTheNearestWholeDp) {
  AdsTestWorld ads;
  ads.sdk().settings().pixelsPerDp = GetParam().density;
  EXPECT_EQ(ads.sdk().PixelsToDp(GetParam().pixels), GetParam().dp);
}

INSTANTIATE_TEST_SUITE_P(Cases, MobileAdsPixels,
                         ::testing::Values(DpCase{3.0f, 1080, 360}, DpCase{3.0f, 1079, 360},
                                           DpCase{3.0f, 1076, 359},
                                           DpCase{2.0f, 3, 2} /* 1.5: halves to even */, DpCase{2.0f, 5, 2},
                                           DpCase{1.0f, 1079, 1079}, DpCase{3.0f, 0, 0},
                                           DpCase{0.5f, 2000000000, 2147483647} /* saturates */));

struct SizeCase {
  int32_t widthDp;
  AdSize size;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.widthDp << "dp -> " << c.size.width << "x" << c.size.height;
}

class MobileAdsStickySize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MobileAdsStickySize, KeepsTheWidthAndAFittingHeight) {
  // A screen tall enough that a tenth of it never holds the banner lower.
  AdsTestWorld ads(1, {1080.0f, 4000.0f});
  EXPECT_EQ(ads.sdk().StickyBannerSize(GetParam().widthDp), GetParam().size);
}

// The expected heights are 15 percent of the width, held between 50 and 90: 360 gives 54, 320
// would give 48 and is raised to 50, and 1200 would give 180 and is cut to 90. A width of zero or
// less gives an empty size instead of the minimum height.
INSTANTIATE_TEST_SUITE_P(Cases, MobileAdsStickySize,
                         ::testing::Values(SizeCase{360, {360, 54}}, SizeCase{320, {320, 50}},
                                           SizeCase{200, {200, 50}}, SizeCase{500, {500, 75}},
                                           SizeCase{1200, {1200, 90}}, SizeCase{1, {1, 50}},
                                           SizeCase{0, {0, 0}}, SizeCase{-5, {0, 0}}));

struct ShortScreenCase {
  glm::vec2 screen;
  // Text as Configure takes it: "auto" derives the density from the screen, a number fixes it.
  const char* density;
  int32_t widthDp;
  int32_t height;
};

void PrintTo(const ShortScreenCase& c, std::ostream* os) {
  *os << c.screen.x << "x" << c.screen.y << " at " << c.density << ", " << c.widthDp << "dp wide";
}

class MobileAdsBannerShare : public ::testing::TestWithParam<ShortScreenCase> {};

// However wide the screen, the banner takes at most a tenth of its height.
TEST_P(MobileAdsBannerShare, HoldsTheHeightToATenthOfTheScreen) {
  const ShortScreenCase& c = GetParam();
  AdsTestWorld ads(1, c.screen);
  ASSERT_TRUE(ads.sdk().Configure("density", c.density, nullptr));
  const AdSize size = ads.sdk().StickyBannerSize(c.widthDp);
  EXPECT_EQ(size.width, c.widthDp);
  EXPECT_EQ(size.height, c.height);
  // Checked again in pixels, because rounding the height to whole dp could otherwise carry it just
  // past the limit.
  EXPECT_LE(static_cast<float>(ads.sdk().DpToPixels(size.height)), c.screen.y * 0.1f);
}

// On 1920 x 1080 at 3 pixels per dp a tenth is 108 pixels, or 36 dp, which overrides the 90 that
// the width alone would allow. At density 1 the same tenth is 108 dp, so 90 stands. On the 20
// pixel high screen the limit of 2 dp wins even over the usual minimum of 50.
INSTANTIATE_TEST_SUITE_P(Cases, MobileAdsBannerShare,
                         ::testing::Values(ShortScreenCase{{1080, 1920}, "auto", 360, 54},
                                           ShortScreenCase{{1536, 2048}, "auto", 480, 63},
                                           ShortScreenCase{{1920, 1080}, "auto", 640, 36},
                                           ShortScreenCase{{1920, 1080}, "3", 640, 36},
                                           ShortScreenCase{{1920, 1080}, "1", 1920, 90},
                                           ShortScreenCase{{400, 20}, "1", 400, 2}));

// The expected values fit the smaller of short side / 360 and long side / 640. For 1440 x 1920
// these are 4 and 3, so the density is 3 and the screen is 480 dp wide. Turning a screen on its
// side changes nothing.
TEST(MobileAds, DensityFollowsTheScreenUnlessSet) {
  // The game's UI takes every screen as 360 dp wide at the reference proportions.
  EXPECT_EQ(AdsTestWorld(1, {1080.0f, 1920.0f}).sdk().pixelsPerDp(), 3.0f);
  EXPECT_EQ(AdsTestWorld(1, {540.0f, 960.0f}).sdk().pixelsPerDp(), 1.5f);
  EXPECT_EQ(AdsTestWorld(1, {1440.0f, 1920.0f}).sdk().pixelsPerDp(), 3.0f) << "a wider screen gains dp";
  EXPECT_EQ(AdsTestWorld(1, {1920.0f, 1080.0f}).sdk().pixelsPerDp(), 3.0f) << "a phone on its side stays one";
  AdsTestWorld set(1, {540.0f, 960.0f});
  // An explicit density replaces the derived 1.5, and the conversion follows it: 540 / 2 = 270.
  ASSERT_TRUE(set.sdk().Configure("density", "2", nullptr));
  EXPECT_EQ(set.sdk().pixelsPerDp(), 2.0f);
  EXPECT_EQ(set.sdk().PixelsToDp(540), 270);
}

TEST(MobileAds, AgeRestrictionIsAnSdkWideSetting) {
  AdsTestWorld ads;
  EXPECT_FALSE(ads.sdk().ageRestrictedUser());
  ads.sdk().SetAgeRestrictedUser(true);
  // Read back through the world's system instead of the sdk() accessor, to show that both reach
  // the same object.
  EXPECT_TRUE(ads.world().System<MobileAds>().ageRestrictedUser());
}

// A fill rate of 2 is out of range: the call returns false, names the setting in the message and
// leaves the old rate of 1. The accepted value is then read from the banner, since a key without a
// prefix reaches more than one format.
TEST(MobileAds, ConfigureRejectsBadSettingsAndKeepsTheOldValue) {
  AdsTestWorld ads;
  std::string why;
  EXPECT_FALSE(ads.sdk().Configure("fill", "2", &why));
  EXPECT_NE(why.find("fill"), std::string::npos);
  EXPECT_EQ(ads.sdk().settings().interstitial.fillRate, 1.0f);
  EXPECT_TRUE(ads.sdk().Configure("fill", "0.25", &why));
  EXPECT_EQ(ads.sdk().settings().banner.fillRate, 0.25f);
}

}  // namespace
}  // namespace sky
