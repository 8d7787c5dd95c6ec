#include "backend/window.h"

#include "platform/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace sky {
namespace {

#ifdef __EMSCRIPTEN__
constexpr const char* kCanvas = "#canvas";
// The page sizes the canvas itself (web/page.js, at the pixel ratio the scene draws at): SDL neither
// resizes it nor scales it for the device's pixel ratio, and the window's points are the canvas's CSS
// pixels when the game starts (SDL scales the mouse to them).
constexpr Uint32 kWindowFlags = SDL_WINDOW_OPENGL;
#else
constexpr Uint32 kWindowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif

glm::ivec2 InitialSize(glm::ivec2 asked) {
#ifdef __EMSCRIPTEN__
  double w = 0.0, h = 0.0;
  if (emscripten_get_element_css_size(kCanvas, &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w >= 1.0 && h >= 1.0)
    return {static_cast<int>(w), static_cast<int>(h)};
#endif
  return asked;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("no display (") + SDL_GetError() + ")";
    return nullptr;
  }
  // With no display SDL falls back to drivers that draw to nowhere: a window nobody sees is no
  // window, unless that driver was asked for by name (tests render offscreen on purpose).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && driver == asked)) {
    if (error) *error = "no display (only SDL's " + driver + " video driver is available)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  std::string esError;
  if (window->Create(config, true, &esError)) return window;
  std::string coreError = "not tried in the browser";
  if (!kWebGl && window->Create(config, false, &coreError)) return window;
  if (error)
    *error = "no OpenGL ES 3.0 context (" + esError + ") and no OpenGL 3.3 context (" + coreError + ")";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return nullptr;
}

bool Window::Create(const WindowConfig& config, bool gles, std::string* error) {
  Close();
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The visual is picked with the window, so each context kind gets a window of its own.
  const glm::ivec2 size = InitialSize(config.size);
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                             size.y, kWindowFlags);
  if (!window_) {
    if (error) *error = SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error) *error = SDL_GetError();
    Close();
    return false;
  }
  gles_ = gles;
#ifdef __EMSCRIPTEN__
  // The one extension the game turns on: where the browser has it, the GPU process compiles the
  // programs on threads of its own while the start goes on, and the renderer asks for their status
  // only once the start's other steps are done.
  emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "KHR_parallel_shader_compile");
#endif
  // Xvfb and some drivers refuse a swap interval; the frame loop then paces itself.
  if (config.vsync) {
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
    vsync_ = false;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info(std::string("Window: ") + (version ? version : "?") + " on " + (renderer ? renderer : "?") +
            (vsync_ ? ", vsync" : ", no vsync"));
  return true;
}

void Window::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

Window::~Window() {
  Close();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
#else
  SDL_GL_GetDrawableSize(window_, &w, &h);
#endif
  return {w, h};
}

glm::ivec2 Window::pointSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

const char* Window::shaderHeader() const {
  return gles_ ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
               : "#version 330 core\n";
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace sky
