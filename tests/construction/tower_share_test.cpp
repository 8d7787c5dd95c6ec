/*
 * Plays to the result, presses share and looks at the file and caption handed to an in-memory
 * exchange. One test covers an ordinary tower, the other a failed share followed by a good one for
 * the tower of the day. The exchange must be swapped in before the share button is pressed.
 */
#include "construction/tower_share.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/exchange/recording_file_exchange.h"
#include "platform/exchange/safekeeping.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// A game whose shared files stay in memory (no folder of the player's is touched).
RecordingFileExchange& RecordShares(SceneTestGame& game) {
  auto files = std::make_unique<RecordingFileExchange>();
  // The reference is taken before the move, which hands over the pointer but leaves the object
  // where it is. Safekeeping owns it from then on, so the reference must not outlive the game.
  RecordingFileExchange& recording = *files;
  game.world().System<Safekeeping>().SetFileExchange(std::move(files));
  return recording;
}

TEST(TowerShare, TheResultSharesAPictureWithTheTowersFiguresAndTheWindowComesBack) {
  SceneTestGame game(21, ConstructRequest{1, 6});
  ASSERT_TRUE(game.started());
  RecordingFileExchange& files = RecordShares(game);
  ASSERT_TRUE(game.PlayToResultWindow(120));
  const int standing = game.State()["construction"]["placedBlocks"].get<int>();

  ASSERT_TRUE(game.Click(SceneNames::kResultShareButton));
  ASSERT_EQ(files.offered().size(), 1u);
  const RecordingFileExchange::File& shared = files.offered()[0];
  EXPECT_TRUE(shared.name.starts_with("skylift-tower-2026")) << shared.name;
  EXPECT_TRUE(shared.name.ends_with(".png")) << shared.name;
  // The count comes from the construction's own state, as the number of blocks left standing
  // depends on how the play went.
  EXPECT_NE(shared.caption.find(std::to_string(standing) + " of 6 blocks standing"), std::string::npos)
      << shared.caption;
  EXPECT_EQ(shared.caption.find("tower of the day"), std::string::npos);
  // The picture's frame is gone: the window is as it was, and says where the picture went.
  game.Step(2);
  nlohmann::json s = game.State();
  EXPECT_EQ(s["windows"][SceneNames::kResultWindow], true);
  EXPECT_EQ(s["labels"][SceneNames::kShareStatusText], shared.name);
  // The label of the picture's figures belongs to the frame alone, so finding it here would mean
  // the frame was left behind.
  EXPECT_FALSE(s["labels"].contains("ShareFiguresText"));
}

TEST(TowerShare, AFailedShareSaysWhyAndATowerOfTheDayCarriesItsDate) {
  SceneTestGame game(22);
  ASSERT_TRUE(game.started());
  RecordingFileExchange& files = RecordShares(game);
  game.StepSeconds(0.5);
  ASSERT_TRUE(game.Click(SceneNames::kRecordsButton));
  ASSERT_TRUE(game.Click(SceneNames::kDailyPlayButton));
  game.Step(2);
  ASSERT_TRUE(game.PlayToResultWindow(240));
  files.FailOffers("the disk is full");
  ASSERT_TRUE(game.Click(SceneNames::kResultShareButton));
  // The status label is read after the game has stepped, not straight after the press.
  game.Step(2);
  nlohmann::json s = game.State();
  EXPECT_EQ(s["labels"][SceneNames::kShareStatusText], "Not shared: the disk is full");
  files.FailOffers("");
  ASSERT_TRUE(game.Click(SceneNames::kResultShareButton));
  // One file after two presses: the failed offer was not recorded.
  ASSERT_EQ(files.offered().size(), 1u);
  EXPECT_NE(files.offered()[0].caption.find("tower of the day 2026-03-01"), std::string::npos)
      << files.offered()[0].caption;
}

}  // namespace
}  // namespace sky
