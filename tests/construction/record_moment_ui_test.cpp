/*
 * Plays a short construction over stored records chosen by the test, then checks whether the
 * result announces a new record. The old records go into the preferences, and the verdict is read
 * back from the state dump as windows, labels and the list of beaten records.
 */
#include "construction/record_moment_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "city_data/preference_keys.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// A 6-block construction played to its result over the records given; the dump afterwards.
nlohmann::json ResultOver(int32_t tallest, int32_t run) {
  SceneTestGame game(31, ConstructRequest{0, 6});
  EXPECT_TRUE(game.started());
  PreferenceStore& prefs = game.world().System<StorageSystem>().prefs();
  // The records must be written before play reaches the result, since the tower is measured
  // against them there.
  prefs.SetInt(PreferenceKeys::kRecordTallestTower, tallest);
  prefs.SetInt(PreferenceKeys::kRecordPerfectRun, run);
  EXPECT_TRUE(game.PlayToResultWindow(120));
  game.Step(2);
  return game.State();
}

TEST(RecordMomentUI, TheResultSaysWhichRecordsTheTowerBeatAndWhatTheyWere) {
  const nlohmann::json s = ResultOver(1, 0);
  const int standing = s["construction"]["placedBlocks"].get<int>();
  // With a record of 1, a tower of one block would beat nothing and the checks below would fail
  // for the wrong reason.
  ASSERT_GT(standing, 1);
  EXPECT_EQ(s["windows"][SceneNames::kRecordMoment], true);
  const std::string text = s["labels"][SceneNames::kRecordMomentText];
  EXPECT_TRUE(text.starts_with("New record!")) << text;
  EXPECT_NE(text.find("Tallest tower: " + std::to_string(standing) + " blocks (was 1)"), std::string::npos)
      << text;
  // A record never set before is set, but beats nothing to tell of.
  EXPECT_EQ(text.find("Perfect drops"), std::string::npos) << text;
}

TEST(RecordMomentUI, ATowerThatBeatsNothingHasNoMoment) {
  // A 6-block construction cannot reach 1000 in either record.
  const nlohmann::json s = ResultOver(1000, 1000);
  EXPECT_EQ(s["windows"][SceneNames::kResultWindow], true);
  EXPECT_NE(s["windows"][SceneNames::kRecordMoment], true);
  EXPECT_TRUE(s["bests"]["tower"]["beaten"].empty());
}

}  // namespace
}  // namespace sky
