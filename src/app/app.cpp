/*
 * Turns the command line into one run and its exit status. Main parses and checks the options,
 * then Run takes a single path: export, import, headless, the plugged-in window runner, or
 * headless again when there is none. A headless run starts the game, steps one frame, lets the
 * built-in player act and then hands the same game to a ScriptRunner.
 */
#include "app/app.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>

#include "app/ads_settings.h"
#include "app/city_file_commands.h"
#include "app/exit_status.h"
#include "app/game_app.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/file_io.h"

namespace sky {

App::App(CommandLineOptions options, GameContent content)
    : options_(std::move(options)), content_(std::move(content)) {}

int App::Run() {
  // The order of these tests is the precedence: with both an export and an import file set, the
  // export runs and the import does not.
  if (options_.exportFile) return CityFileCommands::Export(options_, content_);
  if (options_.importFile) return CityFileCommands::Import(options_, content_, std::cin, std::cout);
  if (options_.headless) return RunHeadless();
  if (windowed_) return windowed_(options_, content_);
  Log::Info("The window is not built yet: running headless (pass --headless to say so).");
  options_.headless = true;
  return RunHeadless();
}

// options_.script must hold a value, since it is dereferenced here untested; RunHeadless checks it
// before the call.
std::optional<Script> App::LoadScript() const {
  return Script::Load(*options_.script);
}

// The player acts before each step, so that step can take up its input. The loop ends when the
// game stops running or BeforeFrame returns false.
void App::RunAutoplay(GameApp& game) const {
  if (options_.autoplay <= 0) return;
  const std::unique_ptr<Autoplay> player = content_.MakeAutoplay(options_.autoplay);
  while (game.running() && player->BeforeFrame(game.world())) game.StepHeadless();
}

int App::RunHeadless() {
  if (options_.screenshot) {
    Log::Error("--screenshot needs the window: a headless run draws nothing.");
    return kExitUsage;
  }
  // The script is loaded before the game is built, so one that cannot be loaded ends the run
  // before any frame.
  std::optional<Script> script;
  if (options_.script) {
    script = LoadScript();
    if (!script) return kExitUsage;
  }
  GameSettings settings = GameSettings::FromOptions(options_);
  settings.simulatedClock = true;
  GameApp game(std::move(settings), content_);
  if (!game.Start()) return kExitUsage;
  // Every set-up step has run before the first command.
  game.StepHeadless();
  RunAutoplay(game);
  ScriptRunner runner(game, content_.MakeDump(), content_.MakeScriptServices());
  if (script) return runner.Run(*script);
  // No script: run for --after SECONDS and show where the game got to.
  runner.RunFor(options_.afterSeconds.value_or(0.0));
  runner.PrintDump();
  return kExitOk;
}

int App::Main(std::span<const std::string_view> args, WindowedRunner windowed) {
  // The try spans parsing and the whole run, so a std::exception from either becomes an error line
  // and an exit status.
  try {
    std::string error;
    const auto options = CommandLine::Parse(args, &error);
    if (!options) {
      Log::Error("Command line: " + error + ". See skylift --help.");
      return kExitUsage;
    }
    // Help is answered before the ads settings are checked, so --help prints the usage even beside
    // a bad --ads value.
    if (options->help) {
      std::fputs(CommandLine::Usage().c_str(), stdout);
      return kExitOk;
    }
    // A setting the script's `ads` command would refuse is refused here as well, before anything runs.
    if (std::string why; !AdsSettings::Check(options->ads, &why)) {
      Log::Error("Command line: --ads " + why + ". See skylift --help.");
      return kExitUsage;
    }
    App app(*options);
    app.SetWindowedRunner(std::move(windowed));
    return app.Run();
  } catch (const std::exception& e) {
    Log::Error(std::string("Stopped by an unexpected error: ") + e.what());
    return kExitUsage;
  }
}

}  // namespace sky
