#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/state_condition.h"
#include "platform/core/away_state.h"
#include "platform/ui/keyboard_focus.h"

namespace sky {

enum class ScriptCommandKind {
  Wait,         // wait SECONDS
  Frames,       // frames N
  Tap,          // tap X Y
  Press,        // press X Y
  Move,         // move X Y
  Release,      // release
  Pinch,        // pinch X Y FROM TO
  Wheel,        // wheel X Y NOTCHES
  Click,        // click NAME
  Type,         // type NAME TEXT
  Drop,         // drop
  TapCell,      // tap-cell X Y
  TapBuilding,  // tap-building X Y
  WaitUntil,    // wait-until FIELD OP VALUE TIMEOUT
  Expect,       // expect FIELD OP VALUE
  Dump,         // dump
  Clock,        // clock SECONDS
  Ads,          // ads KEY=VALUE...
  Key,          // key NAME
  Away,         // away REASON on|off
  Restart,      // restart
  Quit,         // quit
};

// One command of a script, with its arguments read and checked.
struct ScriptCommand {
  ScriptCommandKind kind = ScriptCommandKind::Dump;
  int line = 0;              // 1-based line of the script
  std::string text;          // the command as written, for messages
  double seconds = 0.0;      // wait, wait-until's timeout, clock
  int64_t frames = 0;        // frames
  glm::vec2 point{0.0f};     // tap, press, move, pinch, wheel: screen pixels, origin at the bottom left
  glm::vec2 span{0.0f};      // pinch: the fingers' distance at the start and at the end, pixels
  double notches = 0.0;      // wheel
  glm::ivec2 cell{0};        // tap-cell, tap-building
  std::string name;          // click, type
  std::string typed;         // type
  StateCondition condition;  // expect, wait-until
  std::vector<AdsSetting> ads;
  KeyboardFocus::Key key = KeyboardFocus::Key::Enter;      // key
  AwayState::Reason away = AwayState::Reason::PageHidden;  // away
  bool on = false;                                         // away
};

// A headless script: one command a line, '#' starts a comment (outside double quotes), blank lines
// are skipped. Arguments are separated by white space; a double-quoted argument may hold spaces, '#'
// and the escapes \" and \\. The whole script is read before it runs, so a typo on the last line stops
// the run before the first frame.
class Script {
 public:
  static constexpr double kMaxSeconds = 86400.0;
  static constexpr int64_t kMaxFrames = 10'000'000;
  static constexpr double kMaxCoordinate = 1e6;
  static constexpr double kMaxClockMove = 100.0 * 366.0 * 86400.0;
  static constexpr double kMaxNotches = 1000.0;

  // The commands, or nullopt and "line N: why" in `error`.
  static std::optional<Script> Parse(std::string_view text, std::string* error);
  // Reads a script file (or standard input for "-") and parses it; a failure is an error line.
  static std::optional<Script> Load(const std::string& source);

  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  std::vector<ScriptCommand> commands_;
};

}  // namespace sky
