#pragma once

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "backend/draw_counts.h"
#include "backend/frame_stats.h"
#include "backend/image.h"
#include "backend/ui_draw_runs.h"

namespace sky {

class World;

struct WindowedHostConfig {
  glm::ivec2 windowSize{540, 960};  // points; portrait by default
  // Wait for the GPU at the end of each frame, so the frame figures hold the whole cost, and neither
  // wait for the display nor sleep to pace the frames, so the rate is what the machine can draw.
  bool measureFrames = false;
};

// Everything the windowed game needs from the machine, behind one SDL-free face: the window and
// its GL context, the renderer, the sound device, mouse, touch and keys, pacing and screenshots.
// The app's frame loop drives it: PollEvents, BeginFrame, the world's step, Present.
class WindowedHost {
 public:
  // Null, with the reason, when there is no display or no usable GL.
  static std::unique_ptr<WindowedHost> Open(const WindowedHostConfig& config, std::string* error);
  // Open, in steps (see Then) where the platform has no threads: the window and its GL context, the
  // font, the renderer, the sound device. `opened` gets the host, or null and the reason.
  using Opened = std::function<void(std::unique_ptr<WindowedHost> host, const std::string& error)>;
  static void OpenInSteps(const WindowedHostConfig& config, Opened opened);
  // After OpenInSteps, before the first frame: whether the renderer's programs built (false, with the
  // reason, when not). Their compiling runs on while the start's later steps do; asked at once, the
  // start would wait for it. A host that Open made is checked already.
  bool CheckRenderer(std::string* error);
  // The first half of opening, done before the process starts any thread of its own: reaching the
  // display may fork a helper (the session bus launcher, where no bus is set), and a child forked
  // while another thread holds an allocator's lock can hang before it runs the helper (the
  // sanitizers' allocator is not made safe for a fork). Open does it too; its failure is Open's.
  static void ReachDisplay();

  WindowedHost(const WindowedHost&) = delete;
  WindowedHost& operator=(const WindowedHost&) = delete;
  ~WindowedHost();

  glm::ivec2 drawableSize() const;
  // Whether the platform runs threads beside the main one (the game then saves on one of them).
  static bool HasThreads();
  // Runs `step` as a task of its own, once the page has had its turn (a frame drawn, a tap taken):
  // without threads, the browser's start is cut into such steps so that none holds the page for
  // long. A desktop runs it at once. A step that throws logs why; the start is then over.
  static void Then(std::function<void()> step);
  // A start that could not finish, after its first step: the page says so (its log has the E line).
  static void StartFailed();

  // Hands the world the screen size and the sound device (again for each new world: a restart
  // makes one). F12 screenshots go to `screenshotDirectory`.
  void Attach(World& world, const std::filesystem::path& screenshotDirectory);

  // Runs `frame` until it returns false. On a desktop this loops and returns at the end; in the
  // browser each call is one of the page's animation frames and RunFrames returns at once, so whatever
  // the frames use must be owned by `frame` itself. A WaitForEvents in a frame holds the next ones off
  // (until an event comes) in both.
  void RunFrames(std::function<bool()> frame);

  // Takes the waiting events: keys and text act on the world at once (when there is one), pointer
  // events wait for the next BeginFrame.
  void PollEvents(World* world);
  // Sleeps until an event arrives or the timeout passes (a minimised window draws nothing).
  void WaitForEvents(int timeoutMs);
  bool quitRequested() const;
  bool minimized() const;
  // Whether any event (a key, the pointer, the window) arrived since the last call.
  bool TakeInput();

  // Before the world's step: the screen follows the drawable size, and the player's pointer events
  // reach the world unless a script or the built-in player has the pointer (`feedPointer` false:
  // the events are dropped).
  void BeginFrame(World& world, bool feedPointer);
  // After the step: draws the frame, writes it to `capture` when given (false if that failed),
  // swaps, and keeps to about 60 frames a second when the swap does not wait for the display (not
  // while measuring frames). A frame that would show what is on screen already is not drawn.
  bool Present(const World& world, const std::filesystem::path* capture = nullptr);

  // Draws the world and reads the picture back without showing it (for tests and tools).
  Image Render(const World& world);
  // Draws the world as a paced frame does (kept when unchanged; in part, while unattended, where only a
  // part changed), reads the picture back and shows it (for tests).
  Image RenderPaced(const World& world);
  // Whether the last frame drawn was drawn in part (see Renderer::Draw).
  bool lastFrameInPart() const;

  FrameStats& stats();
  // Frames drawn and swapped (still frames that were kept do not count).
  int64_t framesPresented() const;
  // Whether the last frame drawn looked different from the one before it.
  bool lastFrameChanged() const;
  // What the scene pass of the last frame drawn sent to GL.
  const DrawCounts& drawCounts() const;
  // See SceneRenderer::SetReceiversInParts (tests compare both ways).
  void SetReceiversInParts(bool inParts);
  // See SceneRenderer::SetCornerLighting.
  void SetCornerLighting(bool on);
  // See UiDrawRuns::Build: false draws every UI rectangle whole, with the rounded shader.
  void SetPlainUiInsides(bool on);
  // The UI of the last frame as it went to GL.
  const UiDrawRuns& uiRuns() const;

 private:
  struct Impl;
  explicit WindowedHost(std::unique_ptr<Impl> impl);
  // The first part of opening: the window and its GL context into `impl`; false with the reason.
  static bool OpenWindow(Impl& impl, std::string* error);
  // The rest, once the font is baked: the renderer; null with the reason.
  static std::unique_ptr<WindowedHost> Finish(std::unique_ptr<Impl> impl, std::string* error);
  std::unique_ptr<Impl> impl_;
};

}  // namespace sky
