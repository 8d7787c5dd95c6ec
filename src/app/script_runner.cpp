#include "app/script_runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/argument_value.h"
#include "app/exit_status.h"
#include "app/game_app.h"
#include "platform/core/away_state.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/keyboard_focus.h"

namespace sky {

using K = ScriptCommandKind;

ScriptRunner::Output ScriptRunner::StandardOutput() {
  return [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
}

int64_t ScriptRunner::FramesFor(double seconds) {
  if (!(seconds > 0.0)) return 0;
  // A hair below a whole frame count still means that count: "wait 0.5" is 30 frames, not 31.
  return static_cast<int64_t>(std::ceil(seconds / static_cast<double>(GameApp::kHeadlessFrame) - 1e-6));
}

ScriptRunner::ScriptRunner(GameApp& game, StateDump dump, ScriptServices services, Output output)
    : game_(game), dump_(std::move(dump)), services_(std::move(services)), output_(std::move(output)) {}

int ScriptRunner::Run(const Script& script) {
  for (const ScriptCommand& command : script.commands()) {
    if (const std::optional<int> status = RunCommand(command)) return *status;
  }
  return kExitOk;
}

std::optional<int> ScriptRunner::RunCommand(const ScriptCommand& command) {
  switch (Execute(command)) {
    case Outcome::Next:
      return std::nullopt;
    case Outcome::Quit:
      return kExitOk;
    case Outcome::Failed:
      return kExitFailed;
    case Outcome::Error:
      return kExitUsage;
  }
  return std::nullopt;
}

World& ScriptRunner::world() {
  return game_.world();
}

void ScriptRunner::PrintDump() {
  if (game_.running()) output_(dump_.Line(world()));
}

void ScriptRunner::Report(const ScriptCommand& c, std::string_view text) {
  Log::Error("line " + std::to_string(c.line) + ": " + std::string(text));
}

ScriptRunner::Outcome ScriptRunner::NotAvailable(const ScriptCommand& c, std::string_view what) {
  Report(c, std::string(what) + ": not available in this build");
  return Outcome::Next;
}

void ScriptRunner::StepFrames(int64_t count) {
  for (int64_t i = 0; i < count && game_.running(); ++i) game_.StepHeadless();
}

void ScriptRunner::TapAt(glm::vec2 point) {
  InputOf(world()).Press(point);
  StepFrames(1);
  InputOf(world()).Release();
  StepFrames(1);
}

ScriptRunner::Outcome ScriptRunner::Execute(const ScriptCommand& c) {
  if (!game_.running()) {
    Report(c, "the game is not running");
    return Outcome::Error;
  }
  switch (c.kind) {
    case K::Wait:
      StepFrames(FramesFor(c.seconds));
      return Outcome::Next;
    case K::Frames:
      StepFrames(c.frames);
      return Outcome::Next;
    case K::Tap:
    case K::Press:
    case K::Move:
    case K::Release:
      return Pointer(c);
    case K::Pinch:
      return Pinch(c);
    case K::Wheel:
      return Wheel(c);
    case K::Click:
      return Click(c);
    case K::Type:
      return Type(c);
    case K::Drop:
      return Drop(c);
    case K::TapCell:
    case K::TapBuilding:
      return TapThrough(c);
    case K::WaitUntil:
      return WaitUntil(c);
    case K::Expect:
      return Expect(c);
    case K::Dump:
      PrintDump();
      return Outcome::Next;
    case K::Clock:
      return Clock(c);
    case K::Ads:
      return Ads(c);
    case K::Key:
      return Key(c);
    case K::Away:
      world().System<AwayState>().Set(c.away, c.on);
      return Outcome::Next;
    case K::Restart:
      return Restart(c);
    case K::Quit:
      return Outcome::Quit;
  }
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Pointer(const ScriptCommand& c) {
  PointerInput& input = InputOf(world());
  switch (c.kind) {
    case K::Tap:
      TapAt(c.point);
      return Outcome::Next;
    case K::Press:
      input.Press(c.point);
      break;
    case K::Move:
      input.Move(c.point);
      break;
    default:
      input.Release();
      break;
  }
  StepFrames(1);
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Pinch(const ScriptCommand& c) {
  // The fingers on a level line through the point, the first one on the left.
  PointerInput& input = InputOf(world());
  auto place = [&input, &c](float distance, bool down) {
    const glm::vec2 half(distance * 0.5f, 0.0f);
    if (down) {
      input.Press(c.point - half);
      input.PressSecond(c.point + half);
    } else {
      input.Move(c.point - half);
      input.MoveSecond(c.point + half);
    }
  };
  place(c.span.x, true);
  StepFrames(1);
  for (int i = 1; i <= kPinchFrames; ++i) {
    place(c.span.x + (c.span.y - c.span.x) * static_cast<float>(i) / kPinchFrames, false);
    StepFrames(1);
  }
  input.ReleaseSecond();
  input.Release();
  StepFrames(1);
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Wheel(const ScriptCommand& c) {
  InputOf(world()).Move(c.point);
  InputOf(world()).Scroll(static_cast<float>(c.notches));
  StepFrames(1);
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Click(const ScriptCommand& c) {
  if (!services_.shownElementCentre) return NotAvailable(c, "click (the UI event system)");
  std::string why;
  const auto centre = services_.shownElementCentre(world(), c.name, &why);
  if (!centre) {
    Report(c, "click " + c.name + ": " + (why.empty() ? "not shown" : why));
    return Outcome::Failed;
  }
  TapAt(*centre);
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Type(const ScriptCommand& c) {
  if (!services_.shownElementCentre || !services_.typeText)
    return NotAvailable(c, "type (the UI input fields)");
  // As a player does it: a tap on the field to focus it, then the keys.
  std::string why;
  const auto centre = services_.shownElementCentre(world(), c.name, &why);
  if (!centre) {
    Report(c, "type " + c.name + ": " + (why.empty() ? "not shown" : why));
    return Outcome::Failed;
  }
  TapAt(*centre);
  if (!services_.typeText(world(), c.name, c.typed, &why)) {
    Report(c, "type " + c.name + ": " + (why.empty() ? "no such input field" : why));
    return Outcome::Failed;
  }
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Drop(const ScriptCommand& c) {
  const glm::vec2 screen = world().screenSize();
  const glm::vec2 centre = screen * 0.5f;
  if (!services_.pointerOverUi || !services_.pointerOverUi(world(), centre)) {
    TapAt(centre);
    return Outcome::Next;
  }
  // The middle is covered: the first free point of a coarse grid, from the top row down.
  constexpr int kColumns = 9, kRows = 16;
  for (int row = kRows - 1; row >= 1; --row) {
    for (int column = 1; column < kColumns; ++column) {
      const glm::vec2 point(screen.x * static_cast<float>(column) / kColumns,
                            screen.y * static_cast<float>(row) / kRows);
      if (services_.pointerOverUi(world(), point)) continue;
      TapAt(point);
      return Outcome::Next;
    }
  }
  Report(c, "drop: every point of the screen is covered by the UI");
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::TapThrough(const ScriptCommand& c) {
  const bool cell = c.kind == K::TapCell;
  const auto& locate = cell ? services_.cellPoint : services_.buildingPoint;
  const char* name = cell ? "tap-cell" : "tap-building";
  if (!locate) return NotAvailable(c, name);
  std::string why;
  const auto point = locate(world(), c.cell, &why);
  if (!point) {
    Report(c, std::string(name) + " " + std::to_string(c.cell.x) + " " + std::to_string(c.cell.y) + ": " +
                  (why.empty() ? "not on the screen" : why));
    return Outcome::Failed;
  }
  TapAt(*point);
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::WaitUntil(const ScriptCommand& c) {
  const int64_t limit = FramesFor(c.seconds);
  for (int64_t frame = 0;; ++frame) {
    const nlohmann::json state = dump_.Capture(world());
    if (c.condition.Holds(state)) return Outcome::Next;
    if (frame >= limit) {
      Report(c, "wait-until " + c.condition.Describe() + " timed out after " +
                    ArgumentValue::Describe(c.seconds) + " s: " + c.condition.DescribeActual(state));
      return Outcome::Failed;
    }
    StepFrames(1);
  }
}

ScriptRunner::Outcome ScriptRunner::Expect(const ScriptCommand& c) {
  const nlohmann::json state = dump_.Capture(world());
  if (c.condition.Holds(state)) return Outcome::Next;
  Report(c, "expect " + c.condition.Describe() + " failed: " + c.condition.DescribeActual(state));
  return Outcome::Failed;
}

ScriptRunner::Outcome ScriptRunner::Clock(const ScriptCommand& c) {
  UtcClock& clock = world().clock();
  if (!clock.simulated()) {
    Report(c, "clock: the wall clock is real in this run");
    return Outcome::Error;
  }
  const UtcTime target = clock.Now() + std::chrono::microseconds(std::llround(c.seconds * 1e6));
  if (!ArgumentValue::InUtcRange(target)) {
    Report(c, "clock: the wall clock would leave the years 1900 to 2199");
    return Outcome::Error;
  }
  clock.Advance(c.seconds);
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Ads(const ScriptCommand& c) {
  if (!services_.applyAds) return NotAvailable(c, "ads");
  std::string why;
  if (!services_.applyAds(world(), c.ads, &why)) {
    Report(c, "ads: " + (why.empty() ? std::string("rejected") : why));
    return Outcome::Error;
  }
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Key(const ScriptCommand& c) {
  // Pressed between two frames, as the window's keys come, and one frame to act on it.
  world().System<KeyboardFocus>().Press(c.key);
  StepFrames(1);
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Restart(const ScriptCommand& c) {
  if (!game_.Restart()) {
    Report(c, "restart: the game could not start again");
    return Outcome::Error;
  }
  // As at the start of the script: the new game's first frame has run.
  StepFrames(1);
  return Outcome::Next;
}

}  // namespace sky
