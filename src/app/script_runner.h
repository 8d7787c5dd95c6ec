#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/script.h"
#include "app/script_services.h"
#include "app/state_dump.h"

namespace sky {

class GameApp;
class World;

// Plays a script on a running game, between frames. Each headless frame is 1/60 s of game time; a
// command that needs frames steps them itself:
//   press/move/release  set the pointer and run one frame;
//   pinch  two fingers down (one frame), spread or closed in kPinchFrames frames, both lifted (one);
//   wheel  the pointer moves there and the wheel turns, one frame;
//   tap, drop, click, tap-cell, tap-building  press in one frame and release in the next;
//   wait  ceil(SECONDS * 60) frames; wait-until  checks before each frame, up to its TIMEOUT.
// Run returns the exit status: 0 at quit or the end of the script; 1 at the first failed expect,
// timed-out wait-until, or click, type, tap-cell or tap-building on something not shown, as a player
// would find nothing there to press; 2 at a command that cannot run (its E line names the script line).
class ScriptRunner {
 public:
  using Output = std::function<void(std::string_view line)>;

  // Lines (the dump's STATE lines) to standard output, flushed so they interleave with the log.
  static Output StandardOutput();
  static int64_t FramesFor(double seconds);
  // Frames in which a pinch's fingers move from their first distance to their last.
  static constexpr int kPinchFrames = 10;

  ScriptRunner(GameApp& game, StateDump dump, ScriptServices services, Output output = StandardOutput());

  int Run(const Script& script);
  // One command of a script: nullopt while the script goes on, else its exit status (for a script
  // played a command at a time, between the frames of a running game).
  std::optional<int> RunCommand(const ScriptCommand& command);
  // The frames of `wait SECONDS`, and the line of `dump`.
  void RunFor(double seconds) { StepFrames(FramesFor(seconds)); }
  void PrintDump();

 private:
  enum class Outcome { Next, Quit, Failed, Error };

  Outcome Execute(const ScriptCommand& c);
  Outcome Pointer(const ScriptCommand& c);
  Outcome Pinch(const ScriptCommand& c);
  Outcome Wheel(const ScriptCommand& c);
  Outcome Click(const ScriptCommand& c);
  Outcome Type(const ScriptCommand& c);
  Outcome Drop(const ScriptCommand& c);
  Outcome TapThrough(const ScriptCommand& c);
  Outcome WaitUntil(const ScriptCommand& c);
  Outcome Expect(const ScriptCommand& c);
  Outcome Clock(const ScriptCommand& c);
  Outcome Ads(const ScriptCommand& c);
  Outcome Key(const ScriptCommand& c);
  Outcome Restart(const ScriptCommand& c);

  void StepFrames(int64_t count);
  void TapAt(glm::vec2 point);
  World& world();
  // "line N: text" as an E line.
  static void Report(const ScriptCommand& c, std::string_view text);
  static Outcome NotAvailable(const ScriptCommand& c, std::string_view what);

  GameApp& game_;
  StateDump dump_;
  ScriptServices services_;
  Output output_;
};

}  // namespace sky
