#pragma once

// The real game, headless, for the scene tests: the app's own content (scenes, dump, script
// helpers) on a fresh data directory with a fixed seed and clock, stepped at 60 frames a second.

#include <chrono>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "app/app_test_support.h"
#include "app/game_app.h"
#include "app/game_content.h"
#include "app/state_dump.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/text/language.h"
#include "platform/text/words.h"
#include "platform/ui/ui_query.h"
#include "scene_names/scene_names.h"

namespace sky::testing {

class SceneTestGame {
 public:
  // A test's own file system may name its own data directory too (one a second game opens again).
  explicit SceneTestGame(uint64_t seed, std::optional<ConstructRequest> construct = std::nullopt,
                         std::vector<AdsSetting> ads = {}, FileSystem* fileSystem = nullptr,
                         std::filesystem::path dataDir = {}, std::optional<Language> language = std::nullopt)
      : content_(GameContent::Default()), dump_(content_.MakeDump()) {
    Log::SetEcho(false);
    GameSettings settings;
    settings.seed = seed;
    settings.dataDir = dataDir.empty() ? dir_.path() / "data" : dataDir;
    settings.utcStart = UtcTime(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1));
    settings.construct = construct;
    settings.ads = std::move(ads);
    // In-line, what a frame saved is on disk when the frame ends: a test reads the files at once.
    settings.saveWriting = SaveWriter::Mode::InLine;
    settings.fileSystem = fileSystem;
    settings.language = language;
    game_ = std::make_unique<GameApp>(settings, content_);
    started_ = game_->Start();
  }
  // The next test reads English again, whatever this game spoke.
  ~SceneTestGame() {
    Log::SetEcho(true);
    Words::SetLanguage(Languages::kDefault);
  }
  SceneTestGame(const SceneTestGame&) = delete;
  SceneTestGame& operator=(const SceneTestGame&) = delete;

  bool started() const { return started_; }
  GameApp& game() { return *game_; }
  World& world() { return game_->world(); }
  const std::filesystem::path& dataDirectory() const { return game_->dataDirectory(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) game_->StepHeadless();
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
  nlohmann::json State() { return dump_.Capture(world()); }

  // Steps until the condition holds; false when `seconds` pass first.
  bool StepUntil(const std::function<bool()>& condition, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }

  // A tap as a person makes it: pressed in one frame, released in the next.
  void Tap(glm::vec2 point) {
    InputOf(world()).Press(point);
    Step();
    InputOf(world()).Release();
    Step();
  }
  // Plays the construction as a steady hand would: each block is dropped at the screen centre after
  // it has swept for 90 frames, until the result window opens or `seconds` pass. The window's state.
  bool PlayToResultWindow(double seconds) {
    const glm::vec2 centre = world().screenSize() * 0.5f;
    int sweepFrames = 0;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      const nlohmann::json state = State();
      if (state["windows"][SceneNames::kResultWindow] == true) return true;
      const nlohmann::json& c = state["construction"];
      const bool sweeping = c["blockHanging"] == true && c["droneState"] == "MovingBetween2And3";
      sweepFrames = sweeping ? sweepFrames + 1 : 0;
      if (sweepFrames == 90) {
        Tap(centre);
      } else {
        Step();
      }
    }
    return State()["windows"][SceneNames::kResultWindow] == true;
  }
  // A tap on the named UI element; false when it is not shown.
  bool Click(std::string_view name) {
    const auto centre = UiQuery::ScreenCenter(world(), name);
    if (!centre) return false;
    Tap(*centre);
    return true;
  }

 private:
  TempDir dir_;
  GameContent content_;
  StateDump dump_;
  std::unique_ptr<GameApp> game_;
  bool started_ = false;
};

}  // namespace sky::testing
