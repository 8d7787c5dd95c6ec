#pragma once

// GL first: SDL must not pull in its own GL declarations.
#include "backend/gl.h"
// clang-format off
#include <SDL.h>
// clang-format on

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace sky {

#ifdef __EMSCRIPTEN__
constexpr bool kWebGl = true;  // the browser's WebGL2: OpenGL ES 3.0 and nothing else
#else
constexpr bool kWebGl = false;
#endif

struct WindowConfig {
  glm::ivec2 size{540, 960};  // window points; the drawable may hold more pixels on a high-DPI screen
  std::string title = "Skylift";
  // Off for the frame figures: swaps then show at once, so the rate is what the machine can draw.
  bool vsync = true;
};

// The game window and its GL context: OpenGL ES 3.0 where the driver has it, else desktop GL 3.3
// core, which runs the same shaders under another version line. SDL's video subsystem lives as long
// as the window.
class Window {
 public:
  // Null, with the reason in `error`, when there is no display or no GL context to be had.
  static std::unique_ptr<Window> Open(const WindowConfig& config, std::string* error);

  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Pixels the GL draws into; follows resizes.
  glm::ivec2 drawableSize() const;
  // Window points, the unit of SDL's mouse coordinates.
  glm::ivec2 pointSize() const;

  bool gles() const { return gles_; }
  // Whether swaps wait for the display (SDL_GL_SetSwapInterval succeeded).
  bool vsync() const { return vsync_; }
  // The first line of every shader for this context.
  const char* shaderHeader() const;

  void Swap();
  SDL_Window* handle() const { return window_; }

 private:
  Window() = default;
  bool Create(const WindowConfig& config, bool gles, std::string* error);
  void Close();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  bool vsync_ = false;
};

}  // namespace sky
