#include "guidance/saving_notice.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/storage/faulty_file_system.h"
#include "platform/storage/memory_file_system.h"
#include "platform/storage/storage_system.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

TEST(SavingNotice, NamesEveryFileThatWaitsAndWhyTheFirstFailed) {
  EXPECT_EQ(SavingNotice::Describe({}), "");
  EXPECT_EQ(
      SavingNotice::Describe({{"/d/buildings.json", "writing: No space left on device"},
                              {"/d/preferences.json", "it waits for \"buildings.json\""}}),
      "Not saved yet: buildings.json, preferences.json (writing: No space left on device). The game keeps "
      "trying.");
}

// The disk fills up while the player is on the island: the line shows at the next frame and stays,
// the game tries again every few seconds, and the line goes once the disk takes the files.
TEST(SavingNotice, StaysOnTheIslandWhileASaveWaitsAndGoesOnceItIsWritten) {
  MemoryFileSystem memory;
  FaultyFileSystem disk(memory);
  SceneTestGame game(3, std::nullopt, {}, &disk, "/data");
  ASSERT_TRUE(game.started());
  game.Step();
  EXPECT_EQ(game.State()["windows"][SceneNames::kSavingNotice], false);

  disk.SetPlan({FaultyFileSystem::Fault::FailFromThen, disk.changes() + 1, std::errc::no_space_on_device});
  PreferenceStore& prefs = game.world().System<StorageSystem>().prefs();
  prefs.SetInt("Marker", 4321);
  prefs.Save();
  game.Step(2);  // the write fails at the end of a frame; the line shows in the next
  nlohmann::json s = game.State();
  ASSERT_EQ(s["windows"][SceneNames::kSavingNotice], true);
  EXPECT_EQ(s["labels"][SceneNames::kSavingNoticeText],
            "Not saved yet: preferences.json (creating\nthe temporary file: No space left on\n"
            "device). The game keeps trying.");
  game.StepSeconds(12.0);
  EXPECT_EQ(game.State()["windows"][SceneNames::kSavingNotice], true) << "it stays";

  disk.Heal();
  game.StepSeconds(StorageSystem::kRetrySeconds + 0.5);
  EXPECT_EQ(game.State()["windows"][SceneNames::kSavingNotice], false) << "tried again, with no new save";
  EXPECT_EQ(PreferenceStore::ReadOnly("/data", FileIo(memory)).GetInt("Marker"), 4321);
}

}  // namespace
}  // namespace sky
