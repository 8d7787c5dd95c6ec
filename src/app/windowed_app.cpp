#include "app/windowed_app.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/exit_status.h"
#include "app/game_app.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "backend/idle_pacer.h"
#include "backend/window_frame_system.h"
#include "backend/windowed_host.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/file_io.h"
#include "platform/storage/storage_system.h"

namespace sky {
namespace {

using Clock = std::chrono::steady_clock;

// What ends a windowed run besides closing the window.
struct Goals {
  bool capture = false;
  bool report = false;
  std::optional<double> stopAt;  // --after alone

  bool any() const { return capture || report || stopAt; }
};

class Session {
 public:
  Session(const CommandLineOptions& options, WindowedHost& host) : options_(options), host_(host) {
    goals_.capture = options.screenshot.has_value();
    goals_.report = options.frameReportSeconds.has_value();
    if (!goals_.capture && !goals_.report && options.afterSeconds) goals_.stopAt = *options.afterSeconds;
  }

  // Every new world (the first, and each restart) is drawn by the window.
  void Prepare(World& world, bool feedPointer, bool pollEachFrame) {
    WindowFrameSystem& frames = world.System<WindowFrameSystem>();
    const StorageSystem* storage = world.FindSystem<StorageSystem>();
    frames.Bind(host_, storage ? storage->dataDirectory() : std::filesystem::path());
    frames.SetFeedPointer(feedPointer);
    frames.SetPollEachFrame(pollEachFrame);
    // A script without --after is pictured at its end (Finish); otherwise the time comes in play.
    if (goals_.capture && !captured_ && (!pollEachFrame || options_.afterSeconds))
      frames.CaptureAt(*options_.screenshot, options_.afterSeconds.value_or(0.0));
    if (goals_.report && !reported_) frames.ReportAt(*options_.frameReportSeconds);
  }

  // Notes what the world's frames did; true when every goal is met.
  bool Done(World& world) {
    const WindowFrameSystem& frames = world.System<WindowFrameSystem>();
    if (frames.captureDone()) {
      captured_ = true;
      failed_ = failed_ || frames.captureFailed();
    }
    if (frames.reportDone()) reported_ = true;
    if (!goals_.any()) return false;
    const bool stop = !goals_.stopAt || world.time().time >= *goals_.stopAt;
    return (!goals_.capture || captured_) && (!goals_.report || reported_) && stop;
  }

  // At the end of a script: what has not been written yet is written from the last frame.
  void Finish(World& world) {
    WindowFrameSystem& frames = world.System<WindowFrameSystem>();
    if (goals_.capture && !captured_) frames.CaptureNow(*options_.screenshot);
    if (goals_.report && !reported_) frames.ReportNow();
    Done(world);
  }

  bool captureFailed() const { return failed_; }

 private:
  const CommandLineOptions& options_;
  WindowedHost& host_;
  Goals goals_;
  bool captured_ = false;
  bool reported_ = false;
  bool failed_ = false;
};

int RunInteractive(GameApp& game, WindowedHost& host, Session& session, const GameContent& content,
                   int32_t autoplay, bool paceIdle) {
  std::unique_ptr<Autoplay> player = autoplay > 0 ? content.MakeAutoplay(autoplay) : nullptr;
  IdlePacer pacer;
  Clock::time_point last = Clock::now();
  bool first = true;
  while (game.running()) {
    host.PollEvents(&game.world());
    if (host.quitRequested()) break;
    if (host.minimized()) {
      // Nothing to show: sleep, and let the paused time not count as one long frame.
      host.WaitForEvents(100);
      last = Clock::now();
      continue;
    }
    const Clock::time_point now = Clock::now();
    const float real = std::chrono::duration<float>(now - last).count();
    const float dt = first ? 1.0f / 60.0f : std::clamp(real, 0.0f, WindowedApp::kMaxFrameSeconds);
    first = false;
    last = now;
    if (player && !player->BeforeFrame(game.world())) player.reset();
    game.world().System<WindowFrameSystem>().SetFeedPointer(!player);
    game.Step(dt);
    if (game.running() && session.Done(game.world())) break;
    // A still picture with nobody at the controls is drawn at the idle rate; the built-in player
    // counts as someone at the controls.
    const bool input = host.TakeInput() || player != nullptr;
    if (!paceIdle) continue;
    pacer.Record(dt, host.lastFrameChanged(), input);
    const double busy = std::chrono::duration<double>(Clock::now() - now).count();
    const double wait = pacer.WaitSeconds(busy);
    if (wait > 0.0) host.WaitForEvents(static_cast<int>(wait * 1000.0));
  }
  return session.captureFailed() ? kExitFailed : kExitOk;
}

int RunScript(GameApp& game, Session& session, const GameContent& content, const Script& script,
              int32_t autoplay) {
  // As headless: the first frame has run before the built-in player and the first command.
  game.StepHeadless();
  if (autoplay > 0) {
    // The built-in player has the pointer while it plays.
    game.world().System<WindowFrameSystem>().SetFeedPointer(false);
    const std::unique_ptr<Autoplay> player = content.MakeAutoplay(autoplay);
    while (game.running() && player->BeforeFrame(game.world())) game.StepHeadless();
    if (game.running()) game.world().System<WindowFrameSystem>().SetFeedPointer(true);
  }
  ScriptRunner runner(game, content.MakeDump(), content.MakeScriptServices());
  const int status = runner.Run(script);
  if (game.running()) session.Finish(game.world());
  if (session.captureFailed() && status == kExitOk) return kExitFailed;
  return status;
}

}  // namespace

int WindowedApp::Run(const CommandLineOptions& options, const GameContent& content) {
  std::optional<Script> script;
  if (options.script) {
    script = Script::Load(*options.script);
    if (!script) return kExitUsage;
  }
  WindowedHostConfig config;
  config.windowSize = options.screenGiven ? options.screen : glm::ivec2(kDefaultWidth, kDefaultHeight);
  config.measureFrames = options.frameReportSeconds.has_value();
  std::string error;
  const std::unique_ptr<WindowedHost> host = WindowedHost::Open(config, &error);
  if (!host) {
    Log::Error("The window cannot open: " + error +
               ". To play without a display, run: skylift --headless --autoplay 1");
    return kExitUsage;
  }
  Session session(options, *host);
  const bool scripted = script.has_value();
  GameSettings settings = GameSettings::FromOptions(options);
  // A script's timing is by game frames, so its wall clock is simulated too, as headless.
  settings.simulatedClock = scripted;
  settings.frameReportSeconds.reset();
  settings.screenSize = glm::vec2(host->drawableSize());
  settings.saveWriting = WindowedHost::HasThreads() ? SaveWriter::Mode::Worker : SaveWriter::Mode::InLine;
  GameContent windowed = content;
  windowed.prepareWorld = [prepare = content.prepareWorld, &session, scripted](World& world,
                                                                               const GameSettings& s) {
    if (prepare) prepare(world, s);
    // The player's mouse and touches reach the world in a script too, between its own commands.
    session.Prepare(world, true, scripted);
  };
  GameApp game(std::move(settings), std::move(windowed));
  if (!game.Start()) return kExitUsage;
  if (scripted) return RunScript(game, session, content, *script, options.autoplay);
  // The frame figures measure what the machine can draw: no idle pacing then.
  const bool paceIdle = !options.frameReportSeconds.has_value();
  return RunInteractive(game, *host, session, content, options.autoplay, paceIdle);
}

}  // namespace sky
