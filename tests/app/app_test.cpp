/*
 * Runs the built game as a child process and judges it by its exit status and the lines it prints.
 * Tests feed a script through standard input or pass options alone, then read back the lines that
 * start with STATE (the JSON of a dump) or E (an error). Status 0 means the run went through, 1
 * that a script line failed while running, and 2 that the game refused its script, options or data
 * directory. Runs started through Skylift within one test share the fixture's folder, so a later
 * one finds what an earlier one stored.
 */
#include "app/app.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "platform/storage/file_system.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

using testing::ProcessResult;
using testing::RunShell;
using testing::ShellQuote;
using testing::TempDir;

// Searching backwards from position 0 can match only at the start of a line, so a prefix further
// along does not count. The lines keep their order and their prefix.
std::vector<std::string> Lines(const std::string& text, std::string_view prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// Cuts the 6 characters of the prefix and parses the rest. No dump, or more than one, fails the
// test and gives null; the last argument stops the parser from throwing, so malformed text gives a
// discarded value instead.
nlohmann::json OnlyState(const ProcessResult& run) {
  const auto states = Lines(run.output, "STATE ");
  EXPECT_EQ(states.size(), 1u) << run.output;
  if (states.size() != 1) return nullptr;
  return nlohmann::json::parse(states[0].substr(6), nullptr, false);
}

// The real binary, headless on a fresh data directory with a fixed clock and seed.
class AppBinary : public ::testing::Test {
 protected:
  // The arguments reach the shell as they stand: a caller quotes what needs quoting and may add a
  // redirection.
  std::string Skylift(const std::string& arguments) const {
    return ShellQuote(SKYLIFT_BINARY) + " --data-dir " + ShellQuote(data_.path().string()) + " " + arguments;
  }
  // Feeds the script through standard input.
  ProcessResult Play(const std::string& script, const std::string& arguments = "") const {
    // The script is an argument of printf and not its format, so percent signs and backslashes
    // arrive unchanged. The game is last in the pipe, which makes the pipe's status the game's
    // own.
    return RunShell("printf %s " + ShellQuote(script) + " | " +
                    Skylift("--headless --seed 4 --utc-start 2026-06-01T10:00:00Z --script - " + arguments));
  }

  TempDir data_;
};

TEST_F(AppBinary, ScriptFromStandardInputDumpsTheFrameAndQuits) {
  const ProcessResult run = Play("frames 10\ndump\nquit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  const nlohmann::json state = OnlyState(run);
  EXPECT_EQ(state["frame"], 10);
  EXPECT_EQ(state["scene"], SceneNames::kPlanningScene);
  // 11 frames of 1/60 s make 0.1833 s: the clock is one frame ahead of the frame number.
  EXPECT_EQ(state["utc"], "2026-06-01T10:00:00.183Z");
  EXPECT_TRUE(state.contains("construction"));
}

TEST_F(AppBinary, FailingExpectExitsOneNamingTheLine) {
  const ProcessResult run = Play("# check\nframes 3\nexpect frame == 4\ndump\n");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("E line 3: expect frame == 4 failed: frame is 3"), std::string::npos)
      << run.output;
  EXPECT_TRUE(Lines(run.output, "STATE ").empty()) << run.output;
}

TEST_F(AppBinary, UnknownCommandExitsTwoNamingTheLineBeforeAnythingRuns) {
  // The dump comes before the bad line, so the absence of a STATE line shows that the whole script
  // is checked before its first command runs.
  const ProcessResult run = Play("dump\nframes 2\nfly 3\n");
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("E line 3: unknown command \"fly\""), std::string::npos) << run.output;
  EXPECT_TRUE(Lines(run.output, "STATE ").empty()) << run.output;
}

TEST_F(AppBinary, ClickOnAnElementThatIsNotShownFailsTheScriptAtItsLine) {
  // The command itself is known, so the script is accepted and fails only when the click is tried:
  // status 1, not 2.
  const ProcessResult run = Play("frames 1\nclick ParamsConfirmButton\ndump\n");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("E line 2: click ParamsConfirmButton: "), std::string::npos) << run.output;
  EXPECT_TRUE(Lines(run.output, "STATE ").empty()) << "the lines after it do not run";
}

TEST_F(AppBinary, SameScriptAndSeedGiveTheSameDump) {
  const std::string script = "frames 7\nwait 0.25\nclock 60\ndump\n";
  const ProcessResult first = Play(script);
  // This run starts on the folder the first one left behind and must still give the same dump.
  const ProcessResult second = Play(script);
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(Lines(first.output, "STATE "), Lines(second.output, "STATE "));
  // 7 frames, then 0.25 s at 60 frames a second, which is 15: 22 in all. The clock command adds
  // none.
  EXPECT_EQ(OnlyState(first)["frame"], 22);
}

// What a left-out option means: seed 1, a 1080x1920 screen, the data directory from
// $SKYLIFT_DATA_DIR and an ad network that fills every request. A run without them plays exactly like
// one that names those values, and unlike one that names others.
TEST_F(AppBinary, LeftOutOptionsPlayAsTheirDefaults) {
  // Builds its own command because Play names a seed and a data directory. The environment stands
  // after the pipe, directly before the binary, so that it applies to the game and not to printf.
  const auto run = [](const std::string& script, const std::string& environment, const std::string& options) {
    return RunShell(
        "printf %s " + ShellQuote(script) + " | " + environment + " " + ShellQuote(SKYLIFT_BINARY) +
        " --headless --utc-start 2026-06-01T10:00:00Z --construct 0 8 " + options + " --script -");
  };
  const std::string inDataDir = "SKYLIFT_DATA_DIR=" + ShellQuote(data_.path().string());
  const auto dataDir = [](const TempDir& dir) { return " --data-dir " + ShellQuote(dir.path().string()); };

  // The built-in player's stacking follows the seed.
  const std::string stacking = "wait 8\ndump\n";
  // A folder for each run, so that nothing stored by one can change another and only the options
  // make a difference.
  TempDir named, otherSeed;
  const ProcessResult bare = run(stacking, inDataDir, "--autoplay 1");
  const ProcessResult explicitly =
      run(stacking, "", "--autoplay 1 --seed 1 --screen 1080x1920" + dataDir(named));
  const ProcessResult seed2 = run(stacking, "", "--autoplay 1 --seed 2" + dataDir(otherSeed));
  ASSERT_EQ(bare.status, 0) << bare.output;
  EXPECT_EQ(Lines(bare.output, "STATE "), Lines(explicitly.output, "STATE "));
  EXPECT_NE(Lines(bare.output, "STATE "), Lines(seed2.output, "STATE "));
  EXPECT_EQ(OnlyState(bare)["ads"]["rewardedLoaded"], true);
  // No option named this folder, so the file in it shows that the environment variable was
  // followed.
  EXPECT_TRUE(std::filesystem::exists(data_.path() / "preferences.json"));

  // Script pixels are those of a 1080x1920 screen: this one is the pause button's centre there.
  const std::string pause = "wait 1\ntap 111 1809\nwait 0.5\ndump\n";
  TempDir bareScreen, smallScreen;
  EXPECT_EQ(OnlyState(run(pause, "", dataDir(bareScreen)))["windows"][SceneNames::kResultWindow], true);
  // On a screen 1280 high the tap at 1809 lies outside, so the window stays closed.
  EXPECT_EQ(OnlyState(run(pause, "",
                          "--screen 720x1280" + dataDir(smallScreen)))["windows"][SceneNames::kResultWindow],
            false);
}

TEST_F(AppBinary, ScriptFileEndsAsQuitWhenItHasNoQuit) {
  const std::filesystem::path file = data_.path() / "play.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // game opens it. The carriage returns must not become part of the commands.
  std::ofstream(file) << "frames 1\r\ndump\r\n";
  const ProcessResult run = RunShell(Skylift("--headless --script " + ShellQuote(file.string())));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(OnlyState(run)["frame"], 1);
}

TEST_F(AppBinary, RestartInAScriptStartsTheGameAgain) {
  const ProcessResult run =
      Play("frames 5\nrestart\nexpect frame == 0\nexpect scene == PlanningScene\ndump\n");
  EXPECT_EQ(run.status, 0) << run.output;
  // 7 / 60 s is 0.1167 s: the frame number starts again at 0, but the clock runs on through the
  // restart.
  EXPECT_EQ(OnlyState(run)["utc"], "2026-06-01T10:00:00.116Z");  // 6 + 1 frames of the clock
}

TEST_F(AppBinary, BadCommandLinesExitTwoWithAnErrorLine) {
  const std::vector<std::string> bad = {
      "--seed abc", "--screen 10", "--seed 99999999999999999999999", "--script", "--bogus", "--construct 1 x",
      "--utc-start never", "--headless --script /no/such/script.txt",
      // a type the catalogue does not have, and an ads setting that a script would refuse too
      "--headless --construct 99 12", "--headless --construct 9 5", "--headless --ads fill=2",
      "--headless --ads nonsense=1", "--headless --ads safeTop=-3",
      // a refused text quoted at most 200 characters long
      "--seed " + std::string(5000, '7'), "--" + std::string(5000, 'x'),
      "--ads " + std::string(5000, 'k') + "=1"};
  for (const std::string& arguments : bad) {
    // Shortened because some of the arguments are 5000 characters long.
    SCOPED_TRACE(arguments.substr(0, 60));
    // Empty standard input keeps a run from waiting on the test's own terminal.
    const ProcessResult run = RunShell(Skylift(arguments + " </dev/null"));
    EXPECT_EQ(run.status, 2) << run.output;
    const std::vector<std::string> errors = Lines(run.output, "E ");
    ASSERT_EQ(errors.size(), 1u) << run.output;
    // Leaves room for the wording around a quote of 200 characters, while an uncut one would be
    // far over.
    EXPECT_LT(errors[0].size(), 400u);
  }
}

TEST_F(AppBinary, AScriptThatBeginsWithAByteOrderMarkRuns) {
  // These three bytes are the UTF-8 mark; left in place, they would make the first word an unknown
  // command. The last escape ends at the w, which is not a hexadecimal digit.
  const ProcessResult run = Play("\xEF\xBB\xBFwait 0.1\ndump\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(OnlyState(run).is_object());
}

TEST_F(AppBinary, ASecondGameOnTheDataDirectoryStopsWithStatusTwo) {
  std::unique_ptr<FolderLock> first;  // held as a running game holds it
  // A true result means an error here, so ASSERT_FALSE checks that the lock was taken.
  ASSERT_FALSE(FileSystem::Disk().LockFolder(data_.path(), &first));
  const ProcessResult run = Play("quit\n");
  EXPECT_EQ(run.status, 2) << run.output;
  ASSERT_EQ(Lines(run.output, "E ").size(), 1u) << run.output;
  EXPECT_NE(run.output.find("Another game is running on the data directory"), std::string::npos);
  // Releasing the lock is the only change before the next run, so its success shows that the lock
  // caused the refusal.
  first.reset();
  EXPECT_EQ(Play("quit\n").status, 0);
}

TEST_F(AppBinary, WithoutAScriptRunsForAfterSecondsAndDumps) {
  const ProcessResult run = RunShell(Skylift("--headless --after 1 --utc-start 2026-06-01T10:00:00Z"));
  EXPECT_EQ(run.status, 0) << run.output;
  // One second at 60 frames a second.
  EXPECT_EQ(OnlyState(run)["frame"], 60);
}

TEST_F(AppBinary, HelpListsTheOptions) {
  const ProcessResult run = RunShell(Skylift("--help"));
  EXPECT_EQ(run.status, 0);
  for (const char* option :
       {"--headless", "--script", "--seed", "--screen", "--construct", "--utc-start", "--autoplay", "--ads"})
    EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST_F(AppBinary, ScreenshotNeedsTheWindow) {
  const ProcessResult run = RunShell(Skylift("--headless --screenshot shot.png"));
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("E --screenshot"), std::string::npos) << run.output;
}

TEST_F(AppBinary, ConstructStartsInTheConstructionSceneWithThatPendingConstruction) {
  // The two numbers are the building type and the block count; the 50 expected below is 10 for
  // each of the 5 blocks. With neither a script nor --after, the run still ends by itself with one
  // dump.
  const ProcessResult run = RunShell(Skylift("--headless --seed 4 --construct 3 5"));
  EXPECT_EQ(run.status, 0) << run.output;
  const nlohmann::json state = OnlyState(run);
  EXPECT_EQ(state["scene"], SceneNames::kConstructionScene);
  EXPECT_EQ(state["pending"]["selectedBuildingTypeIndex"], 3);
  EXPECT_EQ(state["pending"]["blockCount"], 5);
  EXPECT_EQ(state["pending"]["expectedPopulation"], 50);
  EXPECT_EQ(state["construction"]["totalBlocks"], 5);
}

}  // namespace
}  // namespace sky
