// The real game in a real window: the skylift binary under a private Xvfb server, played with mouse
// clicks and a key press that X delivers to the window as SDL events, and checked on its screenshots.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "app/planning_view.h"
#include "backend/image.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/math/numbers.h"
#include "platform/ui/ui_query.h"
#include "scene_names/scene_names.h"

extern char** environ;

namespace sky {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Which(const std::string& program) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const fs::path path = fs::path(dir) / program;
    if (fs::exists(path)) return path.string();
  }
  return {};
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// A child process started with posix_spawn; ended (by its id) when this goes. Its environment is
// this process's with `changes` applied: "KEY=VALUE" sets a variable, a bare "KEY" removes it.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
      const std::string key = change.substr(0, change.find('='));
      std::erase_if(env, [&](const std::string& e) { return e.rfind(key + "=", 0) == 0; });
      if (change.find('=') != std::string::npos) env.push_back(change);
    }
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // The exit status once the process has ended, else -1 (nothing waits).
  int Poll() {
    if (exited_) return status_;
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) != pid_) return -1;
    exited_ = true;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return status_;
  }
  void Stop() {
    if (pid_ <= 0 || exited_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    exited_ = true;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

// Mean colour of a block of the picture, x and y as fractions of its size (y from the top).
glm::vec3 MeanColour(const Image& image, float x0, float y0, float x1, float y1) {
  glm::dvec3 sum(0.0);
  int count = 0;
  for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y)
    for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x) {
      const glm::u8vec4 c = image.At(x, y);
      sum += glm::dvec3(c.r, c.g, c.b);
      ++count;
    }
  return count ? glm::vec3(sum / static_cast<double>(count)) : glm::vec3(0.0f);
}

size_t DistinctColours(const Image& image) {
  std::vector<uint32_t> seen;
  for (int y = 0; y < image.height; y += 3)
    for (int x = 0; x < image.width; x += 3) {
      const glm::u8vec4 c = image.At(x, y);
      seen.push_back((uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b);
    }
  std::sort(seen.begin(), seen.end());
  return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

std::vector<nlohmann::json> States(const std::string& output) {
  std::vector<nlohmann::json> states;
  // Only whole lines: the game may be writing the last one as it is read.
  std::istringstream lines(output.substr(0, output.rfind('\n') + 1));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("STATE ", 0) == 0) states.push_back(nlohmann::json::parse(line.substr(6), nullptr, false));
  return states;
}

// A scratch folder for one run of the binary.
class WindowedBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / (std::string("skylift_windowed_") + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

// And a private Xvfb server of the phone's portrait size for it to show its window on.
class WindowedGame : public WindowedBinary {
 protected:
  void SetUp() override {
    WindowedBinary::SetUp();
    const std::string xvfb = Which("Xvfb");
    xdotool_ = Which("xdotool");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    if (xdotool_.empty()) GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
    for (int n = 91; n < 200 && display_.empty(); ++n) {
      if (fs::exists(std::string("/tmp/.X11-unix/X") + std::to_string(n)) ||
          fs::exists(std::string("/tmp/.X") + std::to_string(n) + "-lock"))
        continue;
      server_ = std::make_unique<Child>(
          std::vector<std::string>{xvfb, std::string(":") + std::to_string(n), "-screen", "0", "1080x1920x24",
                                   "-nolisten", "tcp"},
          std::vector<std::string>{});
      // Tests run side by side (ctest -j) and may try the same number at once: the display is ours
      // only when its lock file names our server, which then keeps running.
      const fs::path socket = std::string("/tmp/.X11-unix/X") + std::to_string(n);
      const fs::path lock = std::string("/tmp/.X") + std::to_string(n) + "-lock";
      const auto ours = [&] {
        std::istringstream text(ReadAll(lock));
        pid_t owner = -1;
        return fs::exists(socket) && (text >> owner) && owner == server_->pid();
      };
      const auto deadline = Clock::now() + std::chrono::seconds(10);
      while (!ours() && server_->Poll() < 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (ours() && server_->Poll() < 0) {
        display_ = std::string(":") + std::to_string(n);
      } else {
        server_.reset();
      }
    }
    if (display_.empty()) GTEST_SKIP() << "no Xvfb server could be started";
  }
  void TearDown() override {
    if (server_) server_->Stop();
    WindowedBinary::TearDown();
  }
  std::vector<std::string> Env() const {
    // The sanitizers' leak report would blame the GL and X libraries' own start-up allocations.
    return {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
            "ASAN_OPTIONS=detect_leaks=0"};
  }
  // The tool's exit status (0: the window was found and the input sent).
  int Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{xdotool_};
    argv.insert(argv.end(), args.begin(), args.end());
    Child tool(argv, {"DISPLAY=" + display_});
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (tool.Poll() < 0 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return tool.Poll();
  }

  // A left click at a point of the game's screen (pixels, origin bottom left) of a window that is
  // `height` pixels tall; X counts from the top.
  int ClickAt(glm::vec2 point, int height) {
    return Xdotool({"search", "--name", "Skylift", "mousemove", "--window", "%1",
                    std::to_string(Numbers::RoundToInt(point.x)),
                    std::to_string(height - Numbers::RoundToInt(point.y)), "click", "1"});
  }
  // The STATE lines the game has written to `output` once there are at least `count` of them, or
  // what there is when the game has ended or the deadline has passed.
  static std::vector<nlohmann::json> WaitForStates(const fs::path& output, size_t count, Child& game,
                                                   Clock::time_point deadline) {
    std::vector<nlohmann::json> states = States(ReadAll(output));
    while (states.size() < count && game.Poll() < 0 && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      states = States(ReadAll(output));
    }
    return states;
  }

  std::string xdotool_;
  std::string display_;
  std::unique_ptr<Child> server_;
};

TEST_F(WindowedGame, ClicksDropBlocksAndScreenshotsShowTheSceneAndTheResult) {
  // The script watches; the blocks are dropped by clicks that reach the window from the X server.
  const fs::path script = dir_ / "watch.txt";
  std::ofstream(script) << "wait-until construction.done == true 30\n"
                           "dump\n"
                           "wait-until windows.ResultWindow == true 10\n"
                           "wait 0.5\n"
                           "dump\n";
  const fs::path output = dir_ / "output.txt";
  const fs::path result = dir_ / "result.png";
  const std::string command = std::string(SKYLIFT_BINARY) + " --data-dir " + (dir_ / "data").string() +
                              " --seed 7 --construct 0 2 --script " + script.string() + " --screenshot " +
                              result.string() + " > " + output.string() + " 2>&1";
  Child game({"/bin/sh", "-c", command}, Env());
  ASSERT_TRUE(game.started());

  // Once the window shows, F12 saves the scene in play; then clicks on the sky below the status bar
  // drop the blocks until the run ends.
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (game.Poll() < 0 && Clock::now() < deadline &&
         Xdotool({"search", "--onlyvisible", "--name", "Skylift"}) != 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Xdotool({"search", "--name", "Skylift", "key", "--window", "%1", "F12"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  while (game.Poll() < 0 && Clock::now() < deadline) {
    Xdotool({"search", "--name", "Skylift", "mousemove", "--window", "%1", "270", "300", "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  const std::string log = ReadAll(output);
  ASSERT_EQ(game.Poll(), 0) << log;

  const std::vector<nlohmann::json> states = States(log);
  ASSERT_EQ(states.size(), 2u) << log;
  // Only clicks release blocks: the construction ended, with blocks landed or lost.
  const nlohmann::json& construction = states[0]["construction"];
  EXPECT_TRUE(construction["done"].get<bool>()) << construction;
  EXPECT_GE(construction["placedBlocks"].get<int>() + construction["missCount"].get<int>(), 1)
      << construction;
  EXPECT_EQ(states[1]["windows"][SceneNames::kResultWindow], true);

  // F12 saved the playing scene in the data directory.
  std::optional<Image> playing;
  for (const auto& entry : fs::directory_iterator(dir_ / "data"))
    if (entry.path().extension() == ".png") playing = Image::ReadPng(entry.path());
  ASSERT_TRUE(playing) << "no F12 screenshot in the data directory\n" << log;
  EXPECT_EQ(playing->width, 540) << "the default portrait window";
  EXPECT_EQ(playing->height, 960);
  EXPECT_GT(DistinctColours(*playing), 200u) << "a drawn scene, not a blank screen";
  const glm::vec3 hud = MeanColour(*playing, 0.0f, 0.0f, 1.0f, 0.08f);
  const glm::vec3 sky = MeanColour(*playing, 0.0f, 0.2f, 1.0f, 0.25f);
  EXPECT_GT(glm::length(hud - sky), 20.0f) << "the status bar stands out from the sky";

  const auto shown = Image::ReadPng(result);
  ASSERT_TRUE(shown) << log;
  const glm::vec3 before = MeanColour(*playing, 0.25f, 0.4f, 0.75f, 0.6f);
  const glm::vec3 after = MeanColour(*shown, 0.25f, 0.4f, 0.75f, 0.6f);
  EXPECT_GT(glm::length(after - before), 20.0f) << "the result window covers the middle of the screen";
}

// Where a player clicks to build type 1 on a fresh island: found by playing the same start (seed,
// screen size, fresh data directory) headless in this process, through the planning camera and the
// UI as the game lays them out, so the test needs no coordinates of its own.
struct PlanningClicks {
  glm::vec2 typeButton{0.0f};
  glm::ivec2 cell{0};
  glm::vec2 cellPoint{0.0f};
  glm::vec2 confirmButton{0.0f};
  nlohmann::json litCells;
};

std::optional<PlanningClicks> FindPlanningClicks(uint64_t seed, glm::vec2 screen, const fs::path& dataDir,
                                                 std::string* why) {
  Log::SetEcho(false);
  GameSettings settings;
  settings.seed = seed;
  settings.screenSize = screen;
  settings.dataDir = dataDir;
  GameApp game(settings);
  const auto fail = [&](const std::string& reason) {
    Log::SetEcho(true);
    *why = reason;
    return std::optional<PlanningClicks>();
  };
  if (!game.Start()) return fail("the game does not start headless");
  game.StepHeadless();
  World& world = game.world();
  const auto tap = [&](glm::vec2 point) {
    InputOf(world).Press(point);
    game.StepHeadless();
    InputOf(world).Release();
    game.StepHeadless();
  };
  const auto shown = [&](const char* name) {
    const Entity* object = world.FindByName(name);
    return object && object->activeInTree();
  };

  PlanningClicks clicks;
  const auto type = UiQuery::ScreenCenter(world, SceneNames::BuildingButton(0));
  if (!type) return fail("BuildingButton_0 is not shown");
  clicks.typeButton = *type;
  tap(clicks.typeButton);
  const std::vector<glm::ivec2> lit = PlanningView::LitCells(world);
  clicks.litCells = nlohmann::json::array();
  for (const glm::ivec2 c : lit) clicks.litCells.push_back({c.x, c.y});
  std::optional<glm::vec2> point;
  for (const glm::ivec2 c : lit) {
    if ((point = PlanningView::CellPoint(world, c, nullptr))) {
      clicks.cell = c;
      break;
    }
  }
  if (!point) return fail("no lit cell can be clicked after BuildingButton_0");
  clicks.cellPoint = *point;
  tap(clicks.cellPoint);
  if (!shown(SceneNames::kParametersWindow)) return fail("the cell click opens no ParametersWindow");
  const auto confirm = UiQuery::ScreenCenter(world, SceneNames::kParamsConfirmButton);
  if (!confirm) return fail("ParamsConfirmButton is not shown");
  clicks.confirmButton = *confirm;
  tap(clicks.confirmButton);
  game.StepHeadless();
  if (world.sceneName() != SceneNames::kConstructionScene)
    return fail("the confirmation starts no construction");
  Log::SetEcho(true);
  return clicks;
}

TEST_F(WindowedGame, ClicksOnTheIslandChooseATypeAndACellAndStartTheConstruction) {
  constexpr int kWidth = 540, kHeight = 960;
  std::string why;
  const std::optional<PlanningClicks> clicks =
      FindPlanningClicks(7, glm::vec2(kWidth, kHeight), dir_ / "plan", &why);
  ASSERT_TRUE(clicks) << why;

  // The script only watches and reports each step the clicks make; its waits are far longer than the
  // test's own deadline, which alone decides how long a slow machine may take.
  const fs::path script = dir_ / "watch.txt";
  std::ofstream(script) << "dump\n"
                           "wait-until planning.selectionActive == true 900\n"
                           "dump\n"
                           "wait-until windows.ParametersWindow == true 900\n"
                           "dump\n"
                           "wait-until scene == ConstructionScene 900\n"
                           "wait 1\n"
                           "dump\n";
  const fs::path output = dir_ / "output.txt";
  const fs::path building = dir_ / "construction.png";
  // exec: the game itself is the child, so the fixture's kill reaches it.
  const std::string command = "exec " + std::string(SKYLIFT_BINARY) + " --data-dir " +
                              (dir_ / "data").string() + " --seed 7 --screen " + std::to_string(kWidth) +
                              "x" + std::to_string(kHeight) + " --script " + script.string() +
                              " --screenshot " + building.string() + " > " + output.string() + " 2>&1";
  Child game({"/bin/sh", "-c", command}, Env());
  ASSERT_TRUE(game.started());
  const auto deadline = Clock::now() + std::chrono::seconds(75);

  // The first frame is drawn and the window is up: the island with no type chosen.
  std::vector<nlohmann::json> states = WaitForStates(output, 1, game, deadline);
  ASSERT_EQ(states.size(), 1u) << ReadAll(output);
  EXPECT_EQ(states[0]["scene"], SceneNames::kPlanningScene);
  EXPECT_EQ(states[0]["planning"]["selectionActive"], false);
  while (game.Poll() < 0 && Clock::now() < deadline &&
         Xdotool({"search", "--onlyvisible", "--name", "Skylift"}) != 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

  ClickAt(clicks->typeButton, kHeight);
  states = WaitForStates(output, 2, game, deadline);
  ASSERT_EQ(states.size(), 2u) << "the click on BuildingButton_0 chose no type\n" << ReadAll(output);
  EXPECT_EQ(states[1]["planning"]["litCells"], clicks->litCells) << "the same cells light up as headless";

  // F12 pictures the island with its lit cells, into the data directory.
  Xdotool({"search", "--name", "Skylift", "key", "--window", "%1", "F12"});
  std::optional<Image> island;
  while (!island && game.Poll() < 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const auto& entry : fs::directory_iterator(dir_ / "data"))
      if (entry.path().extension() == ".png") island = Image::ReadPng(entry.path());
  }
  ASSERT_TRUE(island) << "no F12 screenshot in the data directory\n" << ReadAll(output);

  ClickAt(clicks->cellPoint, kHeight);
  states = WaitForStates(output, 3, game, deadline);
  ASSERT_EQ(states.size(), 3u) << "the click on cell " << clicks->cell.x << "," << clicks->cell.y
                               << " opened no parameters window\n"
                               << ReadAll(output);
  EXPECT_EQ(states[2]["pending"]["selectedGridX"], clicks->cell.x) << states[2]["pending"];
  EXPECT_EQ(states[2]["pending"]["selectedGridY"], clicks->cell.y) << states[2]["pending"];

  ClickAt(clicks->confirmButton, kHeight);
  states = WaitForStates(output, 4, game, deadline);
  ASSERT_EQ(states.size(), 4u) << "the click on ParamsConfirmButton started no construction\n"
                               << ReadAll(output);
  EXPECT_EQ(states[3]["scene"], SceneNames::kConstructionScene);
  EXPECT_GT(states[3]["construction"]["totalBlocks"].get<int>(), 0) << states[3]["construction"];
  while (game.Poll() < 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(game.Poll(), 0) << ReadAll(output);

  // The island: a drawn scene; the type bar across the bottom stands out from the water above it,
  // and the island in the middle (the clicked cell) from the water in the top right corner.
  EXPECT_EQ(island->width, kWidth);
  EXPECT_EQ(island->height, kHeight);
  EXPECT_GT(DistinctColours(*island), 200u) << "a drawn scene, not a blank screen";
  const float barY = 1.0f - clicks->typeButton.y / kHeight;  // fraction from the top
  const glm::vec3 bar = MeanColour(*island, 0.0f, barY - 0.01f, 1.0f, barY + 0.01f);
  const glm::vec3 aboveBar = MeanColour(*island, 0.0f, barY - 0.12f, 1.0f, barY - 0.10f);
  EXPECT_GT(glm::length(bar - aboveBar), 20.0f) << "the type bar at the bottom";
  const glm::vec2 cell(clicks->cellPoint.x / kWidth, 1.0f - clicks->cellPoint.y / kHeight);
  const glm::vec3 ground =
      MeanColour(*island, cell.x - 0.02f, cell.y - 0.01f, cell.x + 0.02f, cell.y + 0.01f);
  const glm::vec3 water = MeanColour(*island, 0.9f, 0.11f, 1.0f, 0.16f);
  EXPECT_GT(glm::length(ground - water), 20.0f) << "the island in the middle of the water";

  // The construction: a different picture, with its status bar above the sky.
  const auto tower = Image::ReadPng(building);
  ASSERT_TRUE(tower) << ReadAll(output);
  EXPECT_EQ(tower->width, kWidth);
  EXPECT_GT(DistinctColours(*tower), 200u) << "a drawn scene, not a blank screen";
  const glm::vec3 hud = MeanColour(*tower, 0.0f, 0.0f, 1.0f, 0.08f);
  const glm::vec3 sky = MeanColour(*tower, 0.0f, 0.2f, 1.0f, 0.25f);
  EXPECT_GT(glm::length(hud - sky), 20.0f) << "the status bar stands out from the sky";
  EXPECT_GT(
      glm::length(MeanColour(*tower, 0.0f, 0.0f, 1.0f, 1.0f) - MeanColour(*island, 0.0f, 0.0f, 1.0f, 1.0f)),
      10.0f)
      << "the construction is not the island";
}

TEST_F(WindowedBinary, WithoutADisplayItSaysHowToPlayHeadless) {
  // An X display that is not there, and no display at all (SDL would fall back to drawing nowhere).
  const std::vector<std::vector<std::string>> environments = {
      {"DISPLAY=:0.999", "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"},
      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "ASAN_OPTIONS=detect_leaks=0"},
  };
  for (const auto& environment : environments) {
    const fs::path output = dir_ / "output.txt";
    const std::string command = std::string(SKYLIFT_BINARY) + " --data-dir " + (dir_ / "data").string() +
                                " > " + output.string() + " 2>&1";
    Child game({"/bin/sh", "-c", command}, environment);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (game.Poll() < 0 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(game.Poll(), 2) << environment[0];
    EXPECT_NE(ReadAll(output).find("E The window cannot open: no display"), std::string::npos)
        << ReadAll(output);
    EXPECT_NE(ReadAll(output).find("skylift --headless --autoplay 1"), std::string::npos) << ReadAll(output);
  }
}

}  // namespace
}  // namespace sky
