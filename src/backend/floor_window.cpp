/*
 * Opens a window without vsync and repeats a caller's draw callback until the given time is up,
 * turning each frame after the first into one FrameStats record. The caller's setup, draws and
 * teardown all happen inside this one call, while the window exists.
 */
#include "backend/floor_window.h"

#include <chrono>

#include "backend/gl.h"
#include "backend/window.h"

namespace sky {

std::optional<FrameStats> FloorWindow::Run(glm::ivec2 windowSize, double seconds, const Floor& floor,
                                           std::string* error) {
  using Clock = FrameStats::Clock;
  WindowConfig config;
  config.size = windowSize;
  config.title = "Skylift floor";
  config.vsync = false;
  std::unique_ptr<Window> window = Window::Open(config, error);
  if (!window) return std::nullopt;
  // Whatever happens, what the floor made goes while the context is there.
  struct TearDown {
    // Declared after window, this guard is destroyed before it, also when setUp fails, so tearDown
    // must accept a half-made state.
    const Floor& floor;
    ~TearDown() {
      if (floor.tearDown) floor.tearDown();
    }
  } tearDown{floor};
  if (!floor.setUp(window->shaderHeader(), error)) return std::nullopt;
  FrameStats stats;
  stats.Reserve(size_t{1} << 16);
  const Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  Clock::time_point last{};
  double lastCpu = 0.0;
  bool first = true;
  while (Clock::now() < end) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    const Clock::time_point began = Clock::now();
    const glm::ivec2 size = window->drawableSize();
    glViewport(0, 0, size.x, size.y);
    floor.draw();
    // Waiting here puts the GPU's work inside the drawn - began time.
    glFinish();
    const Clock::time_point drawn = Clock::now();
    window->Swap();
    const Clock::time_point now = Clock::now();
    const double cpu = FrameStats::ProcessCpuSeconds();
    // CPU time and frame interval are differences from the end of the previous frame, which the
    // first one lacks: it only sets the baseline.
    if (!first) {
      stats.Record(std::chrono::duration<double, std::milli>(drawn - began).count(), (cpu - lastCpu) * 1000.0,
                   std::chrono::duration<double>(now - last).count());
    }
    stats.MarkFirstFrame(now);
    first = false;
    last = now;
    lastCpu = cpu;
  }
  return stats;
}

}  // namespace sky
