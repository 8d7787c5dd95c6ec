/*
 * Runs a construction under different ad settings, pauses it and reads the rebuild button's
 * caption and state from the game's dump. A button that cannot be pressed is also clicked, to
 * check that the result window stays and no ad opens.
 */
#include "construction/rebuild_offer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/ui_builder.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

struct OfferCase {
  const char* name;
  std::vector<AdsSetting> ads;
  std::string caption;
  bool interactable;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const OfferCase& c, std::ostream* os) {
  *os << c.name;
}

class RebuildOfferCase : public ::testing::TestWithParam<OfferCase> {};

// The paused result's rebuild button says what a press would get.
TEST_P(RebuildOfferCase, TheButtonSaysWhatAPressGets) {
  const OfferCase& c = GetParam();
  SceneTestGame game(61, ConstructRequest{0, 8}, c.ads);
  game.StepSeconds(1.0);  // the ad network answers
  ASSERT_TRUE(game.Click(SceneNames::kPauseButton));
  const nlohmann::json s = game.State();
  EXPECT_EQ(s["labels"][UiBuilder::CaptionName(SceneNames::kResultRebuildButton)], c.caption);
  EXPECT_EQ(s["buttons"][SceneNames::kResultRebuildButton]["interactable"], c.interactable);
  if (!c.interactable) {
    // Pressing it does nothing, as the caption says.
    ASSERT_TRUE(game.Click(SceneNames::kResultRebuildButton));
    EXPECT_EQ(game.State()["windows"][SceneNames::kResultWindow], true);
    EXPECT_EQ(game.State()["ads"]["overlay"], nullptr);
  }
}

// The owed case stays pressable although its ad failed to load; only the ad still on its way locks
// the button. The case names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Ads, RebuildOfferCase,
    ::testing::Values(
        OfferCase{"Loaded", {}, RebuildOffer::kWithAdCaption.str(), true},
        OfferCase{"FailedLoadOwesIt", {{"rewarded.fill", "0"}}, RebuildOffer::kOwedCaption.str(), true},
        OfferCase{"StillLoading", {{"rewarded.latency", "600"}}, RebuildOffer::kNoAdCaption.str(), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky
