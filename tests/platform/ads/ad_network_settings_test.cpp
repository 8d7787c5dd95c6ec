/*
 * Tests AdNetworkSettings::Apply, which takes a setting as a key and a value in text form. Good
 * cases carry a check of the fields that must have changed, and bad cases must be refused with a
 * reason and leave the defaults in place. Both lists run as parameterized tests, and PrintSetting
 * makes their parameters readable in the output.
 */
#include "platform/ads/ad_network_settings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace sky {
namespace {

struct GoodCase {
  const char* key;
  const char* value;
  // What the setting must have changed.
  bool (*check)(const AdNetworkSettings&);
};

// Spaces and empty values are spelled out so a case stays readable in a test name.
void PrintSetting(const char* key, const char* value, std::ostream* os) {
  *os << key << " = ";
  if (*value == '\0') *os << "(empty)";
  for (; *value != '\0'; ++value) {
    if (*value == ' ') {
      *os << "(space)";
    } else {
      *os << *value;
    }
  }
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodCase. Otherwise the parameter would be printed as raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) {
  PrintSetting(c.key, c.value, os);
}

class AdNetworkSettingsGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(AdNetworkSettingsGood, AppliesTheSetting) {
  AdNetworkSettings s;
  std::string why;
  ASSERT_TRUE(s.Apply(GetParam().key, GetParam().value, &why)) << why;
  EXPECT_TRUE(GetParam().check(s)) << GetParam().key << "=" << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdNetworkSettingsGood,
    ::testing::Values(
        GoodCase{"fill", "0.5",
                 [](const AdNetworkSettings& s) {
                   // A key without a prefix reaches all three ad formats. The values compared
                   // here, such as 0.5 and 2.75, are exact in binary, so == is reliable.
                   return s.banner.fillRate == 0.5f && s.interstitial.fillRate == 0.5f &&
                          s.rewarded.fillRate == 0.5f;
                 }},
        GoodCase{"rewarded.fill", "0",
                 [](const AdNetworkSettings& s) {
                   // A prefix limits the change to one format: the interstitial keeps its default
                   // fill rate of 1.
                   return s.rewarded.fillRate == 0.0f && s.interstitial.fillRate == 1.0f;
                 }},
        GoodCase{"fail", "1", [](const AdNetworkSettings& s) { return s.banner.loadFailureRate == 1.0f; }},
        GoodCase{"interstitial.showFail", "0.25",
                 [](const AdNetworkSettings& s) {
                   return s.interstitial.showFailureRate == 0.25f && s.rewarded.showFailureRate == 0.0f;
                 }},
        GoodCase{"latency", "0", [](const AdNetworkSettings& s) { return s.rewarded.latencySeconds == 0.0; }},
        GoodCase{"banner.latency", "2.5",
                 [](const AdNetworkSettings& s) {
                   // The rewarded format must still have its default latency of 0.5 seconds.
                   return s.banner.latencySeconds == 2.5 && s.rewarded.latencySeconds == 0.5;
                 }},
        GoodCase{"watch", "30", [](const AdNetworkSettings& s) { return s.rewardedWatchSeconds == 30.0; }},
        GoodCase{"density", "2.75", [](const AdNetworkSettings& s) { return s.pixelsPerDp == 2.75f; }},
        GoodCase{"density", "auto", [](const AdNetworkSettings& s) { return s.pixelsPerDp == 0.0f; }}));

struct BadCase {
  const char* key;
  const char* value;
};

void PrintTo(const BadCase& c, std::ostream* os) {
  PrintSetting(c.key, c.value, os);
}

class AdNetworkSettingsBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(AdNetworkSettingsBad, ChangesNothingAndSaysWhy) {
  AdNetworkSettings s;
  std::string why;
  EXPECT_FALSE(s.Apply(GetParam().key, GetParam().value, &why));
  // The reason must name the key, so that whoever set it can tell which setting was refused.
  EXPECT_NE(why.find(GetParam().key), std::string::npos) << why;
  // A fresh object supplies the expected values, so the test holds even when the defaults change.
  const AdNetworkSettings defaults;
  EXPECT_EQ(s.interstitial.fillRate, defaults.interstitial.fillRate);
  EXPECT_EQ(s.rewarded.latencySeconds, defaults.rewarded.latencySeconds);
  EXPECT_EQ(s.rewardedWatchSeconds, defaults.rewardedWatchSeconds);
  EXPECT_EQ(s.pixelsPerDp, defaults.pixelsPerDp);
}

// The values cover numbers out of range, such as 1.5 for a rate or 17 for the density, text that
// is no number, nan and inf, and a leading space. The keys cover an unknown format, an unknown
// field and an unknown plain name.
INSTANTIATE_TEST_SUITE_P(Cases, AdNetworkSettingsBad,
                         ::testing::Values(BadCase{"fill", "1.5"}, BadCase{"fill", "-0.1"},
                                           BadCase{"fill", "half"}, BadCase{"fill", ""},
                                           BadCase{"fill", "nan"}, BadCase{"latency", "-1"},
                                           BadCase{"latency", "1e9"}, BadCase{"watch", "inf"},
                                           BadCase{"density", "0"}, BadCase{"density", "17"},
                                           BadCase{"video.fill", "1"}, BadCase{"rewarded.colour", "1"},
                                           BadCase{"speed", "1"}, BadCase{"fill", " 0.5"}));

}  // namespace
}  // namespace sky
