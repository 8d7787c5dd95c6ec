/*
 * Runs the built program with a script and judges it by its exit status and its output. One test
 * takes a rewarded ad from loading to closing through script commands, the other gives a setting
 * the script must refuse. Each run works in its own temporary directory.
 */
#include "app/ads_dump_members.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app_test_support.h"

namespace sky {
namespace {

// The start time and seed are fixed so that runs repeat; flags go to the shell as they are, so
// callers quote any path in them.
testing::ProcessResult RunScript(const testing::TempDir& dir, const std::string& script,
                                 const std::string& flags) {
  const std::string path = (dir.path() / "ads.txt").string();
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // program starts.
  std::ofstream(path) << script;
  return testing::RunShell(testing::ShellQuote(SKYLIFT_BINARY) + " --headless --data-dir " +
                           testing::ShellQuote((dir.path() / "data").string()) +
                           " --utc-start 2026-03-01T00:00:00Z --seed 7 " + flags + " --script " +
                           testing::ShellQuote(path));
}

// The rewarded ad end to end through the binary: the script's ads command, the dump's member, the
// overlay's close button, the config file.
TEST(AdsDumpMembers, ScriptThroughTheBinaryWatchesARewardedAdAndClosesIt) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "ads.conf") << "# the simulated network\nwatch=5\n\nrewarded.latency = 0.1\n";
  // The config file's latency of 0.1 s is 6 frames. The ads command then cuts the watch time from
  // 5 s to 1 s, so waiting 1.2 s is enough for the reward, and raises the latency to 0.5 s, which
  // the last wait of 0.55 s covers.
  const testing::ProcessResult run =
      RunScript(dir,
                "expect ads.rewardedLoaded == false\n"
                "frames 6\n"
                "expect ads.rewardedLoaded == true\n"
                "ads watch=1 rewarded.latency=0.5\n"
                "wait 0.5\n"
                "expect ads.interstitialLoaded == true\n"
                "expect ads.bannerShown == true\n"
                "expect ads.overlay == null\n"
                "click PauseButton\n"
                "click ResultRebuildButton\n"
                "expect ads.overlay == rewarded\n"
                "expect windows.AdOverlay == true\n"
                "wait 1.2\n"
                "expect windows.ResultWindow == false\n"
                "click AdCloseButton\n"
                "frames 1\n"
                "expect ads.overlay == null\n"
                "expect ads.rewardedShown == 1\n"
                "expect ads.interstitialsShown == 0\n"
                "expect ads.rewardedLoaded == false\n"
                "wait 0.55\n"
                "expect ads.rewardedLoaded == true\n"
                "dump\n",
                "--construct 0 10 --ads-config " + testing::ShellQuote((dir.path() / "ads.conf").string()));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("\nE "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\"ads\":{"), std::string::npos) << run.output;
}

TEST(AdsDumpMembers, BadAdsSettingInAScriptIsAScriptError) {
  testing::TempDir dir;
  const testing::ProcessResult run = RunScript(dir, "ads fill=2\ndump\n", "");
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("line 1"), std::string::npos) << run.output;
  // The dump on the second line would print the state, so its absence shows that the script
  // stopped at the first.
  EXPECT_EQ(run.output.find("STATE"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace sky
