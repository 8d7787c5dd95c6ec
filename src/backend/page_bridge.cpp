#include "backend/page_bridge.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// web/library.js.
extern "C" void skylift_page_answer(const char* output, int status);
#endif

namespace sky {
namespace {

PageBridge::Handlers& Served() {
  static PageBridge::Handlers handlers;
  return handlers;
}

}  // namespace

void PageBridge::Serve(Handlers handlers) {
  Served() = std::move(handlers);
}

void PageBridge::Answer(std::string_view output, int status) {
#ifdef __EMSCRIPTEN__
  skylift_page_answer(std::string(output).c_str(), status);
#else
  (void)output;
  (void)status;
#endif
}

}  // namespace sky

#ifdef __EMSCRIPTEN__
extern "C" {

// window.skylift.run: 0 when the script was taken (an answer follows), 1 when no game serves it.
EMSCRIPTEN_KEEPALIVE int skylift_page_run(const char* script) {
  const auto& run = sky::Served().run;
  if (!run) return 1;
  run(script);
  return 0;
}

// window.skylift.locate: 1 and the point in `xy` when what is named is shown, else 0.
EMSCRIPTEN_KEEPALIVE int skylift_page_locate(const char* what, float* xy) {
  const auto& locate = sky::Served().locate;
  const std::optional<glm::vec2> point = locate ? locate(what) : std::nullopt;
  if (!point) return 0;
  xy[0] = point->x;
  xy[1] = point->y;
  return 1;
}

// window.skylift.state: the dump as JSON; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* skylift_page_state() {
  static std::string last;
  const auto& state = sky::Served().state;
  last = state ? state() : std::string("null");
  return last.c_str();
}
}
#endif
