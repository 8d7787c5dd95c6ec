#include "app/windowed_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/exit_status.h"
#include "app/game_app.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "backend/idle_pacer.h"
#include "backend/page_bridge.h"
#include "backend/system_locale.h"
#include "backend/window_frame_system.h"
#include "backend/windowed_host.h"
#include "platform/core/ambient_motion.h"
#include "platform/core/away_state.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/file_io.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/ui_query.h"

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
  // The game time at which the run stops, when only --after ends it.
  std::optional<double> stopAt() const { return goals_.stopAt; }

 private:
  const CommandLineOptions& options_;
  WindowedHost& host_;
  Goals goals_;
  bool captured_ = false;
  bool reported_ = false;
  bool failed_ = false;
};

// A script handed over by the browser page's test bridge, played in the running game a command per
// animation frame, so the page stays alive between commands. Its frames are 1/60 s of game time each,
// on a simulated clock, as a script played headless; afterwards the real clock runs on from where the
// script left it. What the headless runner would print (log lines, STATE lines) is the answer.
class PageScript {
 public:
  PageScript(GameApp& game, const GameContent& content) : game_(game), content_(content) {}

  bool active() const { return script_.has_value(); }

  // The page hands over one script at a time.
  void Start(const std::string& text) {
    if (active()) return;
    capture_.emplace();
    if (!game_.running()) {
      Log::Error("The game has stopped: the script cannot play.");
      Finish(kExitFailed);
      return;
    }
    std::string error;
    script_ = Script::Parse(text, &error);
    if (!script_) {
      Log::Error(error);
      Finish(kExitUsage);
      return;
    }
    next_ = 0;
    output_.clear();
    runner_.emplace(game_, content_.MakeDump(), content_.MakeScriptServices(),
                    [this](std::string_view line) { Print(line); });
    // The frames before had the player's frame times. The script starts as a headless run does: one
    // game-time frame from a whole fixed step before its first command, so that its physics steps
    // fall on the same frames.
    UseScriptClock();
    game_.world().RestartFixedSteps();
    game_.StepHeadless();
  }

  // One command, drawn once at its end.
  void Step() {
    if (!active()) return;
    const std::vector<ScriptCommand>& commands = script_->commands();
    std::optional<int> status;
    if (next_ < commands.size()) {
      UseScriptClock();
      try {
        status = runner_->RunCommand(commands[next_++]);
      } catch (const std::exception& e) {
        // The page waits for an answer: it gets the failure instead of a script that never ends.
        Log::Error(std::string("The script stopped at line ") + std::to_string(next_) + ": " + e.what());
        status = kExitFailed;
      }
    }
    if (!status && next_ >= commands.size()) status = kExitOk;
    if (game_.running()) {
      WindowFrameSystem& frames = game_.world().System<WindowFrameSystem>();
      frames.SetQuiet(false);
      frames.DrawNow();
    }
    if (status) Finish(*status);
  }

 private:
  // A script sees the same timing as headless: game-time frames on a simulated wall clock (again
  // after a restart, whose new world starts on the real one), drawn only at the end of a command.
  void UseScriptClock() {
    UtcClock& clock = game_.world().clock();
    if (!clock.simulated()) clock.Simulate(clock.Now());
    game_.world().System<WindowFrameSystem>().SetQuiet(true);
  }

  void Print(std::string_view line) {
    TakeLogLines();
    output_ += line;
    output_ += '\n';
  }

  void TakeLogLines() {
    for (const LogLine& l : capture_->lines())
      output_ += (l.level == LogLevel::Info ? "I " : "E ") + l.text + '\n';
    capture_->Clear();
  }

  void Finish(int status) {
    TakeLogLines();
    if (game_.running()) game_.world().clock().UseRealClockFrom(game_.world().clock().Now());
    const std::string output = std::move(output_);
    script_.reset();
    runner_.reset();
    capture_.reset();
    output_.clear();
    PageBridge::Answer(output, status);
  }

  GameApp& game_;
  const GameContent& content_;
  std::optional<Script> script_;
  std::optional<ScriptRunner> runner_;
  std::optional<LogCapture> capture_;
  size_t next_ = 0;
  std::string output_;
};

// Everything a windowed run keeps. On a desktop it lives as long as Run; in the browser the page's
// animation frames own it, as main() returns before the first of them.
struct WindowedRun {
  WindowedRun(const CommandLineOptions& o, const GameContent& c) : options(o), content(c) {}

  CommandLineOptions options;
  GameContent content;
  std::unique_ptr<WindowedHost> host;
  std::unique_ptr<Session> session;
  std::unique_ptr<GameApp> game;
};

// The player's frames: real time, idle pacing, the built-in player first when asked for, and the
// page bridge's scripts in between.
class InteractiveLoop {
 public:
  InteractiveLoop(std::shared_ptr<WindowedRun> run, bool paceIdle)
      : run_(std::move(run)), paceIdle_(paceIdle), page_(*run_->game, run_->content) {
    const int32_t autoplay = run_->options.autoplay;
    if (autoplay > 0) player_ = run_->content.MakeAutoplay(autoplay);
    PageBridge::Serve({[this](const std::string& script) { page_.Start(script); },
                       [this] {
                         GameApp& game = *run_->game;
                         return game.running() ? run_->content.MakeDump().Capture(game.world()).dump()
                                               : std::string("null");
                       },
                       [this](const std::string& what) { return Locate(what); }});
  }
  InteractiveLoop(const InteractiveLoop&) = delete;
  InteractiveLoop& operator=(const InteractiveLoop&) = delete;
  ~InteractiveLoop() { PageBridge::Serve({}); }

  int status() const { return run_->session->captureFailed() ? kExitFailed : kExitOk; }

  // "NAME" of a shown UI element, or "cell X Y" of the planning grid.
  std::optional<glm::vec2> Locate(const std::string& what) {
    GameApp& game = *run_->game;
    if (!game.running()) return std::nullopt;
    const ScriptServices services = run_->content.MakeScriptServices();
    std::string why;
    glm::ivec2 cell;
    if (std::sscanf(what.c_str(), "cell %d %d", &cell.x, &cell.y) == 2) {
      return services.cellPoint ? services.cellPoint(game.world(), cell, &why) : std::nullopt;
    }
    return UiQuery::ScreenCenter(game.world(), what);
  }

  // One frame; false when the run is over.
  bool Frame() {
    GameApp& game = *run_->game;
    WindowedHost& host = *run_->host;
    if (!game.running()) return false;
    host.PollEvents(&game.world());
    if (host.quitRequested()) return false;
    const AwayState& away = game.world().System<AwayState>();
    if (host.minimized() || away.hidden()) {
      // Nothing to show: sleep, and let the paused time not count as one long frame.
      host.WaitForEvents(100);
      last_ = Clock::now();
      return true;
    }
    if (away.returns() != returnsSeen_) {
      // Back in sight after frames that did not run (a hidden page runs none): the time away is no
      // frame of the game's.
      returnsSeen_ = away.returns();
      last_ = Clock::now() - std::chrono::microseconds(16667);
    }
    if (page_.active()) {
      page_.Step();
      last_ = Clock::now();
      return game.running();
    }
    const Clock::time_point now = Clock::now();
    const float real = std::chrono::duration<float>(now - last_).count();
    const float dt = first_ ? 1.0f / 60.0f : std::clamp(real, 0.0f, WindowedApp::kMaxFrameSeconds);
    first_ = false;
    last_ = now;
    if (player_ && !player_->BeforeFrame(game.world())) player_.reset();
    game.world().System<WindowFrameSystem>().SetFeedPointer(!player_);
    if (paceIdle_) game.world().System<AmbientMotion>().SetUnattended(pacer_.unattended());
    game.Step(dt);
    NoteDrawnFrames(game.world().time().time);
    if (game.running() && run_->session->Done(game.world())) {
      ReportDrawnFrames(game.world().time().time);
      return false;
    }
    // A still picture with nobody at the controls is drawn at the idle rate; the built-in player
    // counts as someone at the controls.
    const bool input = host.TakeInput() || player_ != nullptr;
    if (!paceIdle_) return game.running();
    pacer_.Record(dt, host.lastFrameChanged(), input);
    const double busy = std::chrono::duration<double>(Clock::now() - now).count();
    const double wait = pacer_.WaitSeconds(busy, game.world().System<AmbientMotion>().SecondsToNextStep());
    if (wait > 0.0) host.WaitForEvents(static_cast<int>(std::ceil(wait * 1000.0)));
    return game.running();
  }

 private:
  // A run that --after ends tells how many frames it drew a second over its second half, once the
  // start and the first frames are behind it: what a player's machine pays for the screen at rest.
  void NoteDrawnFrames(double time) {
    const std::optional<double> stop = run_->session->stopAt();
    if (!stop || halfway_ || time < *stop / 2.0) return;
    halfway_ = std::make_pair(time, run_->host->framesPresented());
  }
  void ReportDrawnFrames(double time) const {
    if (!run_->session->stopAt() || !halfway_) return;
    const int64_t drawn = run_->host->framesPresented();
    const double seconds = std::max(time - halfway_->first, 1e-6);
    char line[160];
    std::snprintf(line, sizeof line,
                  "Frames drawn: %lld in %.1f s of play, %.1f a second over the last %.1f s",
                  static_cast<long long>(drawn), time,
                  static_cast<double>(drawn - halfway_->second) / seconds, seconds);
    Log::Info(line);
  }

  std::shared_ptr<WindowedRun> run_;
  std::optional<std::pair<double, int64_t>> halfway_;  // game time and frames drawn, halfway through
  bool paceIdle_;
  PageScript page_;
  std::unique_ptr<Autoplay> player_;
  IdlePacer pacer_;
  Clock::time_point last_ = Clock::now();
  int64_t returnsSeen_ = 0;
  bool first_ = true;
};

int RunInteractive(const std::shared_ptr<WindowedRun>& run, bool paceIdle) {
  auto loop = std::make_shared<InteractiveLoop>(run, paceIdle);
  // In the browser this returns before the first frame, which then owns the loop.
  run->host->RunFrames([loop] { return loop->Frame(); });
  return loop->status();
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

// The game of a windowed run. Its worlds are drawn by the run's window: bound to it when made, or,
// when made before the window opened (the first world, natively), once it has.
std::unique_ptr<GameApp> MakeGame(WindowedRun& run, glm::vec2 screenSize, bool scripted) {
  GameSettings settings = GameSettings::FromOptions(run.options);
  // A script's timing is by game frames, so its wall clock is simulated too, as headless.
  settings.simulatedClock = scripted;
  settings.frameReportSeconds.reset();
  settings.screenSize = screenSize;
  settings.systemLocale = SystemLocale::Preferred();
  settings.saveWriting = WindowedHost::HasThreads() ? SaveWriter::Mode::Worker : SaveWriter::Mode::InLine;
  GameContent windowed = run.content;
  // The run owns the game, and so this function: a plain pointer back, not a cycle.
  WindowedRun* owner = &run;
  windowed.prepareWorld = [prepare = run.content.prepareWorld, owner, scripted](World& world,
                                                                                const GameSettings& s) {
    if (prepare) prepare(world, s);
    // The player's mouse and touches reach the world in a script too, between its own commands.
    if (owner->session) owner->session->Prepare(world, true, scripted);
  };
  return std::make_unique<GameApp>(std::move(settings), std::move(windowed));
}

// Starts the game on a thread of its own while `meanwhile` runs on this one, and returns Start's
// answer. The lines the start logs are held until `meanwhile` is done, so the log reads as if the
// game had started after it. The start needs no window: the data directory, the save, the first
// scene; nothing of SDL or GL.
bool StartBeside(GameApp& game, const std::function<void()>& meanwhile) {
  LogHold held;
  // Declared after the hold: should `meanwhile` throw, this waits for the start before the hold
  // goes, so the game never runs on beside the way out.
  std::future<bool> start = std::async(std::launch::async, [&game, &held] {
    const LogHold::Inside inside(held);
    return game.Start();
  });
  meanwhile();
  const bool started = start.get();
  held.Release();
  return started;
}

}  // namespace

void WindowCannotOpen(const std::string& error) {
  Log::Error("The window cannot open: " + error +
             ". To play without a display, run: skylift --headless --autoplay 1");
}

// The content's work ahead from piece `next` on, each piece a step of its own, then `then`.
void WorkAheadInSteps(const std::shared_ptr<WindowedRun>& run, size_t next, std::function<void()> then) {
  if (next >= run->content.workAhead.size()) {
    then();
    return;
  }
  WindowedHost::Then([run, next, then = std::move(then)] {
    run->content.workAhead[next]();
    WorkAheadInSteps(run, next + 1, then);
  });
}

// Without threads (the browser) the start runs in steps, each a task of its own so that the page
// goes on answering between them: the window, the renderer's programs started, the font, the UI's
// programs, the sound device (WindowedHost::OpenInSteps); the content's work ahead (the game's sounds
// and music), a piece a step, while the programs compile; then whether they built; the game's world
// and first scene; and the frames. main() returns after the first step.
int StartInSteps(const std::shared_ptr<WindowedRun>& run, const WindowedHostConfig& config) {
  WindowedHost::OpenInSteps(config, [run](std::unique_ptr<WindowedHost> host, const std::string& error) {
    if (!host) {
      WindowCannotOpen(error);
      return WindowedHost::StartFailed();
    }
    run->host = std::move(host);
    run->session = std::make_unique<Session>(run->options, *run->host);
    WorkAheadInSteps(run, 0, [run] {
      WindowedHost::Then([run] {
        std::string error;
        if (!run->host->CheckRenderer(&error)) {
          WindowCannotOpen(error);
          return WindowedHost::StartFailed();
        }
        WindowedHost::Then([run] {
          run->game = MakeGame(*run, glm::vec2(run->host->drawableSize()), false);
          if (!run->game->Start()) return WindowedHost::StartFailed();
          // The frame figures measure what the machine can draw: no idle pacing then.
          RunInteractive(run, !run->options.frameReportSeconds.has_value());
        });
      });
    });
  });
  return kExitOk;
}

int WindowedApp::Run(const CommandLineOptions& options, const GameContent& content) {
  std::optional<Script> script;
  if (options.script) {
    script = Script::Load(*options.script);
    if (!script) return kExitUsage;
  }
  WindowedHostConfig config;
  config.windowSize = options.screenGiven ? options.screen : glm::ivec2(kDefaultWidth, kDefaultHeight);
  config.measureFrames = options.frameReportSeconds.has_value();
  auto run = std::make_shared<WindowedRun>(options, content);
  const bool scripted = script.has_value();
  if (!WindowedHost::HasThreads() && !scripted) return StartInSteps(run, config);
  std::string error;
  std::optional<bool> started;
  if (WindowedHost::HasThreads()) {
    // Opening the window (loading the GL driver most of all) and starting the game take about as
    // long as each other, and neither needs the other: side by side, the first frame comes sooner.
    // Until the window is bound, the world's screen is the window's size.
    WindowedHost::ReachDisplay();
    run->game = MakeGame(*run, glm::vec2(config.windowSize), scripted);
    started = StartBeside(*run->game, [&] { run->host = WindowedHost::Open(config, &error); });
  } else {
    run->host = WindowedHost::Open(config, &error);
  }
  if (!run->host) {
    WindowCannotOpen(error);
    return kExitUsage;
  }
  run->session = std::make_unique<Session>(run->options, *run->host);
  if (started) {
    if (!*started) return kExitUsage;
    // Before its first frame: the screen's real size, the sound device, the frame goals.
    run->session->Prepare(run->game->world(), true, scripted);
  } else {
    run->game = MakeGame(*run, glm::vec2(run->host->drawableSize()), scripted);
    if (!run->game->Start()) return kExitUsage;
  }
  if (scripted) return RunScript(*run->game, *run->session, content, *script, options.autoplay);
  // The frame figures measure what the machine can draw: no idle pacing then.
  const bool paceIdle = !options.frameReportSeconds.has_value();
  return RunInteractive(run, paceIdle);
}

}  // namespace sky
