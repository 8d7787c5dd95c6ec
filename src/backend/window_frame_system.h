#pragma once

#include <filesystem>
#include <optional>

#include "platform/core/world_system.h"

namespace sky {

class WindowedHost;

// Ties a world's frames to the window: world.System<WindowFrameSystem>(), bound to the host when
// the world is made. At the start of each frame the screen size and the player's pointer reach the
// world; at its end the frame is drawn and shown (so every step the app or a script makes is seen).
// It also writes the screenshot of --screenshot and the line of --frame-report when their time
// comes. Key presses act between frames, from the app's loop, never inside a step.
class WindowFrameSystem : public WorldSystem {
 public:
  explicit WindowFrameSystem(World& world) : WorldSystem(world) {}

  // The host draws this world's frames from now on; it sets the world's screen size and sound.
  void Bind(WindowedHost& host, const std::filesystem::path& screenshotDirectory);
  // False while a script or the built-in player has the pointer: the player's events are dropped.
  void SetFeedPointer(bool feed) { feedPointer_ = feed; }
  // Between frames of a script: take the window's events at the end of every frame (keys are not
  // acted on; closing the window stops the drawing and the script runs on to its end unseen).
  void SetPollEachFrame(bool poll) { pollEachFrame_ = poll; }

  // While quiet, frames are stepped but not drawn: a script played inside the browser page shows
  // nothing before it hands control back to the page anyway. DrawNow draws the world as it stands.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  void DrawNow();

  // The first frame drawn when game time has reached `seconds` (and at least two frames were
  // drawn, so the set-up has shown) is written to `path`.
  void CaptureAt(std::filesystem::path path, double seconds);
  bool captureDone() const { return captureDone_; }
  bool captureFailed() const { return captureFailed_; }
  // Draws the world as it stands and writes it to `path` now.
  void CaptureNow(const std::filesystem::path& path);

  // At game time `seconds`, the frame figures line goes to standard output.
  void ReportAt(double seconds) { reportAt_ = seconds; }
  bool reportDone() const { return reportDone_; }
  void ReportNow();

  void OnFrameBegin() override;
  void OnFrameEnd() override;

 private:
  WindowedHost* host_ = nullptr;
  bool feedPointer_ = true;
  bool pollEachFrame_ = false;
  bool quiet_ = false;
  std::optional<std::filesystem::path> capturePath_;
  double captureAt_ = 0.0;
  bool captureDone_ = false;
  bool captureFailed_ = false;
  std::optional<double> reportAt_;
  bool reportDone_ = false;
  int64_t framesDrawn_ = 0;
};

}  // namespace sky
