/*
 * Plays short scripts against a real GameApp without a window and checks the exit code, the
 * pointer state in each frame, the dumped state and the logged errors. The fixture registers a
 * small planning scene with a probe component; Run starts a game and passes the text to Play,
 * which parses it and gives it to a ScriptRunner. Tests that need the game before the script call
 * StartGame and Play themselves. Services and the start time must be set before the call that uses
 * them. In these tests 0 means the script ended well, 1 that a step failed and 2 that a clock move
 * was refused.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app_test_support.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

using namespace std::chrono;

struct Sample {
  int64_t frame;
  PointerState pointer;
};

// Writes down the pointer as the game's components see it in every frame.
class PointerProbe : public ComponentOf<PointerProbe> {
 public:
  // Static because the scene callback creates the probe and the tests hold no pointer to it. All
  // games of the process share the list, so it is cleared for each test and again after the first
  // frame.
  static inline std::vector<Sample> samples;
  void OnFrame() override { samples.push_back({world().time().frameCount, InputOf(world()).state()}); }
};

const UtcTime kStart = UtcTime(sys_days(year(2026) / May / 4) + hours(9));

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // Only prepares the content and starts no game, so a test can still change utcStart_ before the
  // launch.
  ScriptRunnerTest() {
    Log::SetEcho(false);
    PointerProbe::samples.clear();
    content_.registerScenes = [](World& world) {
      world.RegisterScene(SceneNames::kPlanningScene,
                          [](World& w) { w.Create("Probe").Add<PointerProbe>(); });
    };
    // A fixed value, so scripts can compare coins with a known number.
    content_.addDumpMembers = [](StateDump& dump) {
      dump.Set("coins", [](World&) { return nlohmann::json(500); });
    };
  }
  ~ScriptRunnerTest() override { Log::SetEcho(true); }

  // Starts the game and runs its first frame, as the headless run does before a script.
  void StartGame() {
    GameSettings settings;
    settings.dataDir = dir_.path();
    settings.utcStart = utcStart_;
    game_ = std::make_unique<GameApp>(settings, content_);
    EXPECT_TRUE(game_->Start());
    game_->StepHeadless();
    // The first frame has number 0 and belongs to the start. Dropping its sample makes samples[0]
    // the first frame the script itself runs, which is frame 1.
    PointerProbe::samples.clear();
  }

  int Run(const std::string& text) {
    StartGame();
    return Play(text);
  }

  // Plays on in the game that is already running: frame count, samples and output carry over from
  // an earlier script. A text that does not parse fails the test and gives -1, which no test
  // expects.
  int Play(const std::string& text) {
    std::string error;
    const auto script = Script::Parse(text, &error);
    EXPECT_TRUE(script.has_value()) << error;
    if (!script) return -1;
    ScriptRunner runner(*game_, content_.MakeDump(), services_,
                        [this](std::string_view line) { output_.emplace_back(line); });
    return runner.Run(*script);
  }

  // A dump is one output line, "STATE " followed by JSON, so the JSON starts at character 6.
  // Without output the test fails and the result is null.
  nlohmann::json LastDump() const {
    EXPECT_FALSE(output_.empty());
    if (output_.empty()) return nullptr;
    EXPECT_EQ(output_.back().rfind("STATE ", 0), 0u);
    return nlohmann::json::parse(output_.back().substr(6));
  }
  int64_t frame() const { return game_->world().time().frameCount; }

  testing::TempDir dir_;
  GameContent content_;
  // Holds no functions until a test assigns them; a command whose function is absent is reported
  // as not available.
  ScriptServices services_;
  UtcTime utcStart_ = kStart;
  // Declared after the folder and the content, so the game is destroyed before them.
  std::unique_ptr<GameApp> game_;
  std::vector<std::string> output_;
  LogCapture log_;
};

TEST_F(ScriptRunnerTest, FramesThenDumpShowsTheFrameCount) {
  // Frame 0 ran in StartGame, so ten more frames end at number 10.
  EXPECT_EQ(Run("frames 10\ndump\n"), 0);
  const nlohmann::json state = LastDump();
  EXPECT_EQ(state["frame"], 10);
  EXPECT_EQ(state["scene"], SceneNames::kPlanningScene);
  EXPECT_EQ(state["coins"], 500);
  // The key has to be present with a null value, since operator[] on a const json object must not
  // be given a missing key.
  EXPECT_TRUE(state["construction"].is_null());
}

TEST_F(ScriptRunnerTest, TapPressesInOneFrameAndReleasesInTheNext) {
  EXPECT_EQ(Run("tap 100 200\n"), 0);
  const auto& s = PointerProbe::samples;
  // A tap costs two frames: the press in frame 1 and the release in frame 2.
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].frame, 1);
  EXPECT_TRUE(s[0].pointer.pressBegan);
  EXPECT_TRUE(s[0].pointer.held);
  EXPECT_EQ(s[0].pointer.position, glm::vec2(100.0f, 200.0f));
  EXPECT_FALSE(s[1].pointer.pressBegan);
  EXPECT_FALSE(s[1].pointer.held);
  EXPECT_TRUE(s[1].pointer.released);
}

TEST_F(ScriptRunnerTest, PressMoveAndReleaseEachTakeOneFrame) {
  EXPECT_EQ(Run("press 10 20\nmove 30 40\nmove 50 60\nrelease\n"), 0);
  const auto& s = PointerProbe::samples;
  ASSERT_EQ(s.size(), 4u);
  const std::vector<bool> began = {true, false, false, false};
  const std::vector<bool> held = {true, true, true, false};
  const std::vector<bool> released = {false, false, false, true};
  // The release has no position of its own and stays at the last move, (50, 60).
  const std::vector<glm::vec2> at = {{10, 20}, {30, 40}, {50, 60}, {50, 60}};
  for (size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s[i].pointer.pressBegan, began[i]) << i;
    EXPECT_EQ(s[i].pointer.held, held[i]) << i;
    EXPECT_EQ(s[i].pointer.released, released[i]) << i;
    EXPECT_EQ(s[i].pointer.position, at[i]) << i;
  }
}

TEST_F(ScriptRunnerTest, PinchMovesTwoFingersApartOverTenFramesAndLiftsBoth) {
  // The fingers lie on a horizontal line around (500, 900), half the distance to each side.
  // Distance 100 puts them at x 450 and 550. Each of the ten moves adds 20, so after five the
  // distance is 200 and the first finger is at 400; after ten it is 300 and the second is at 650.
  EXPECT_EQ(Run("pinch 500 900 100 300\nwheel 20 30 2\n"), 0);
  const auto& s = PointerProbe::samples;
  ASSERT_EQ(s.size(), 13u);  // down, ten moves, up; then the wheel's frame
  EXPECT_TRUE(s[0].pointer.pressBegan);
  EXPECT_TRUE(s[0].pointer.secondHeld);
  EXPECT_EQ(s[0].pointer.position, glm::vec2(450.0f, 900.0f));
  EXPECT_EQ(s[0].pointer.secondPosition, glm::vec2(550.0f, 900.0f));
  EXPECT_EQ(s[5].pointer.position, glm::vec2(400.0f, 900.0f));
  EXPECT_EQ(s[10].pointer.secondPosition, glm::vec2(650.0f, 900.0f));
  EXPECT_TRUE(s[10].pointer.held && s[10].pointer.secondHeld);
  EXPECT_TRUE(s[11].pointer.released);
  // Both fingers go up in the same frame; neither stays held for a frame alone.
  EXPECT_FALSE(s[11].pointer.secondHeld);
  EXPECT_EQ(s[12].pointer.position, glm::vec2(20.0f, 30.0f));
  EXPECT_EQ(s[12].pointer.wheel, 2.0f);
  EXPECT_FALSE(s[12].pointer.held);
}

TEST_F(ScriptRunnerTest, WaitRunsSixtyFramesASecond) {
  // Part of a frame counts as a whole one: 0.02 s is 1.2 frames and becomes 2. An exact length
  // such as 1/60 s must not be pushed up to 2 by rounding errors, and zero runs nothing.
  const std::vector<std::pair<double, int64_t>> table = {{0.0, 0},  {0.001, 1}, {1.0 / 60.0, 1}, {0.02, 2},
                                                         {0.5, 30}, {1.0, 60},  {2.5, 150},      {10.0, 600}};
  for (const auto& [seconds, frames] : table) EXPECT_EQ(ScriptRunner::FramesFor(seconds), frames) << seconds;
  EXPECT_EQ(Run("wait 0.5\n"), 0);
  EXPECT_EQ(frame(), 30);
}

TEST_F(ScriptRunnerTest, WaitUntilStopsAtTheFirstFrameThatHolds) {
  EXPECT_EQ(Run("wait-until frame >= 20 5\ndump\nwait-until frame >= 1 5\ndump\n"), 0);
  ASSERT_EQ(output_.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(output_[0].substr(6))["frame"], 20);
  EXPECT_EQ(nlohmann::json::parse(output_[1].substr(6))["frame"], 20);  // already true: no frame run
}

TEST_F(ScriptRunnerTest, WaitUntilTimeoutFailsAndStopsTheScript) {
  EXPECT_EQ(Run("wait-until frame >= 1000 1\nframes 5\n"), 1);
  // The timeout of 1 s is 60 frames of game time. A count of 65 would mean that the script went on
  // to its second line.
  EXPECT_EQ(frame(), 60);
  EXPECT_TRUE(log_.ContainsError("line 1: wait-until frame >= 1000 timed out after 1 s: frame is 60"));
}

TEST_F(ScriptRunnerTest, FailedExpectStopsWithTheLineFieldValueAndExpectation) {
  EXPECT_EQ(Run("frames 2\nexpect frame == 3\nframes 5\n"), 1);
  // The check itself runs no frame, and the five frames after it are not reached.
  EXPECT_EQ(frame(), 2);
  EXPECT_TRUE(log_.ContainsError("line 2: expect frame == 3 failed: frame is 2"));
}

TEST_F(ScriptRunnerTest, PassingExpectsGoOnAndQuitEndsTheScript) {
  EXPECT_EQ(Run("expect frame == 0\nexpect scene == PlanningScene\nexpect coins >= 500\nquit\nframes 5\n"),
            0);
  // Four lines were carried out without running a frame, and quit kept the last one from running.
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(log_.ErrorCount(), 0);
}

TEST_F(ScriptRunnerTest, CommandsWithoutTheirSubsystemSayNotAvailableAndGoOn) {
  // services_ is left empty here. Each of the first five lines logs one error and the script still
  // ends with 0, unlike a click on an element that a present service cannot find.
  EXPECT_EQ(Run("click ParamsConfirmButton\ntype BlocksInput 12\ntap-cell 0 0\ntap-building 1 1\nads fill=1\n"
                "frames 1\n"),
            0);
  EXPECT_EQ(log_.Count(LogLevel::Error, "not available"), 5);
  for (int line = 1; line <= 5; ++line)
    EXPECT_TRUE(log_.ContainsError("line " + std::to_string(line) + ": "));
  // Only the last command ran a frame, so the unavailable ones cost none.
  EXPECT_EQ(frame(), 1);
}

TEST_F(ScriptRunnerTest, ClickTapsTheCentreOfTheShownElement) {
  // An empty result tells the runner that there is no point to tap, and the text in why ends up in
  // the error line.
  services_.shownElementCentre = [](World&, std::string_view name,
                                    std::string* why) -> std::optional<glm::vec2> {
    if (name == "OkButton") return glm::vec2(300.0f, 400.0f);
    *why = "not shown";
    return std::nullopt;
  };
  // A click on what is not shown fails the script, as a failed expect does.
  EXPECT_EQ(Run("click OkButton\nclick HiddenButton\nframes 10\n"), 1);
  const auto& s = PointerProbe::samples;
  // Both samples come from the first click. The second fails before it presses anything, and the
  // ten frames are never run.
  ASSERT_EQ(s.size(), 2u);
  EXPECT_TRUE(s[0].pointer.pressBegan);
  EXPECT_EQ(s[0].pointer.position, glm::vec2(300.0f, 400.0f));
  EXPECT_TRUE(s[1].pointer.released);
  EXPECT_TRUE(log_.ContainsError("line 2: click HiddenButton: not shown"));
}

TEST_F(ScriptRunnerTest, TapOnACellOrBuildingNotOnTheScreenFailsTheScript) {
  // Cells and buildings are looked up through the same signature, so one function serves both.
  auto nowhere = [](World&, glm::ivec2, std::string* why) -> std::optional<glm::vec2> {
    *why = "no building stands on it";
    return std::nullopt;
  };
  services_.cellPoint = nowhere;
  services_.buildingPoint = nowhere;
  EXPECT_EQ(Run("tap-building 1 2\nframes 10\n"), 1);
  EXPECT_TRUE(log_.ContainsError("line 1: tap-building 1 2: no building stands on it"));
  // Play keeps the game and its samples. The one sample expected below is that of "frames 1",
  // which shows that neither failed tap pressed the pointer.
  EXPECT_EQ(Play("frames 1\ntap-cell 3 4\nframes 10\n"), 1);
  EXPECT_TRUE(log_.ContainsError("line 2: tap-cell 3 4: no building stands on it"));
  EXPECT_TRUE(PointerProbe::samples.size() == 1u && !PointerProbe::samples[0].pointer.pressBegan);
}

TEST_F(ScriptRunnerTest, DropTapsWhereNoUiElementIs) {
  // The lower two thirds of the screen, its middle included, are covered by a panel.
  services_.pointerOverUi = [](World&, glm::vec2 p) { return p.y < 1280.0f; };
  EXPECT_EQ(Run("drop\n"), 0);
  ASSERT_EQ(PointerProbe::samples.size(), 2u);
  // The middle of the 1080 by 1920 screen is (540, 960) and lies under the panel, so the press has
  // to land at a y of 1280 or more.
  const PointerState& press = PointerProbe::samples[0].pointer;
  EXPECT_TRUE(press.pressBegan);
  EXPECT_GE(press.position.y, 1280.0f);
  EXPECT_GT(press.position.x, 0.0f);
  EXPECT_LT(press.position.x, 1080.0f);
}

TEST_F(ScriptRunnerTest, DropWithoutUiTapsTheMiddle) {
  // With no pointerOverUi function nothing counts as covered, so the middle is taken.
  EXPECT_EQ(Run("drop\n"), 0);
  ASSERT_EQ(PointerProbe::samples.size(), 2u);
  EXPECT_EQ(PointerProbe::samples[0].pointer.position, glm::vec2(540.0f, 960.0f));
}

TEST_F(ScriptRunnerTest, TypeTapsTheFieldThenHandsItTheText) {
  services_.shownElementCentre = [](World&, std::string_view, std::string*) -> std::optional<glm::vec2> {
    return glm::vec2(10.0f, 20.0f);
  };
  std::vector<std::pair<std::string, std::string>> typed;
  // The function refers to a local list and stays in services_ after the test body ends, so it may
  // only be called while Run is at work.
  services_.typeText = [&](World&, std::string_view name, std::string_view text, std::string*) {
    typed.emplace_back(name, text);
    return true;
  };
  EXPECT_EQ(Run("type BlocksInput 12\ntype NameInput \"two words\"\n"), 0);
  const std::vector<std::pair<std::string, std::string>> expected = {{SceneNames::kBlocksInput, "12"},
                                                                     {"NameInput", "two words"}};
  EXPECT_EQ(typed, expected);
  // Handing over the text takes no frame of its own, so samples[2] is the press of the second tap.
  ASSERT_EQ(PointerProbe::samples.size(), 4u);  // a tap on the field before each text
  EXPECT_TRUE(PointerProbe::samples[2].pointer.pressBegan);
  EXPECT_EQ(PointerProbe::samples[2].pointer.position, glm::vec2(10.0f, 20.0f));
}

TEST_F(ScriptRunnerTest, ClockMovesTheWallClockBothWays) {
  // Started apart from the script so that the clock can be read before the first move.
  StartGame();
  const UtcTime before = game_->world().clock().Now();
  EXPECT_EQ(Play("clock 3600\n"), 0);
  EXPECT_EQ(game_->world().clock().Now() - before, hours(1));
  EXPECT_EQ(Play("clock -7200.5\n"), 0);
  // The moves add up: 3600 - 7200.5 = -3600.5 seconds from the first reading. The match is exact
  // because no frame ran in between.
  EXPECT_EQ(game_->world().clock().Now() - before, -hours(1) - milliseconds(500));
  EXPECT_EQ(frame(), 0);
}

TEST_F(ScriptRunnerTest, ClockBeyondTheDateRangeIsAnError) {
  utcStart_ = UtcTime(sys_days(year(2195) / January / 1));
  // The jump is about 12.7 years, from 2195 into 2207. It ends the script with 2 instead of 1, and
  // the frame after it does not run.
  EXPECT_EQ(Run("clock 400000000\nframes 1\n"), 2);
  EXPECT_TRUE(log_.ContainsError("line 1: clock"));
  EXPECT_EQ(frame(), 0);
}

TEST_F(ScriptRunnerTest, RestartRunsTheNewGamesFirstFrameWithTheClockGoingOn) {
  EXPECT_EQ(Run("frames 29\nrestart\ndump\n"), 0);
  const nlohmann::json state = LastDump();
  // The new game counts from 0 again, while the clock carries on from the old one.
  EXPECT_EQ(state["frame"], 0);
  EXPECT_EQ(state["scene"], SceneNames::kPlanningScene);
  // 30 frames before the restart and the new game's first frame.
  EXPECT_NEAR(duration<double>(game_->world().clock().Now() - kStart).count(), 31.0 / 60.0, 1e-4);
  // The same GameApp goes through the restart, so it has counted both starts.
  EXPECT_EQ(game_->launches(), 2);
}

}  // namespace
}  // namespace sky
