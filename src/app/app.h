#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "app/command_line.h"
#include "app/game_content.h"

namespace sky {

class GameApp;
class Script;

// The skylift program: reads the command line and runs the game headless or in a window. The
// windowed run belongs to the backend, which plugs in through SetWindowedRunner; without one a
// windowed launch says so and runs headless.
class App {
 public:
  using WindowedRunner = std::function<int(const CommandLineOptions& options, const GameContent& content)>;

  explicit App(CommandLineOptions options, GameContent content = GameContent::Default());

  void SetWindowedRunner(WindowedRunner runner) { windowed_ = std::move(runner); }

  int Run();
  // The whole headless run: the first frame, the built-in player, then the script (or --after
  // SECONDS and a final dump when there is none).
  int RunHeadless();

  // main(): the arguments after the program name.
  static int Main(std::span<const std::string_view> args, WindowedRunner windowed = {});

 private:
  std::optional<Script> LoadScript() const;
  void RunAutoplay(GameApp& game) const;

  CommandLineOptions options_;
  GameContent content_;
  WindowedRunner windowed_;
};

}  // namespace sky
