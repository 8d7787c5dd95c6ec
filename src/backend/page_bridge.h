#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

// The test bridge of the browser page: with ?test in its address the page offers
// window.skylift.run(scriptText), which plays a script of the headless runner's language in the
// running game and resolves to what that runner prints and its exit status, and
// window.skylift.state(), the state dump, and window.skylift.locate(what), where a named UI element
// ("BuildingButton_0") or a grid cell ("cell 2 3") is on the screen, for tests that touch the canvas
// as a player does. The game serves them through the handlers given here and answers each run with
// Answer. On a desktop nothing ever calls in.
class PageBridge {
 public:
  struct Handlers {
    std::function<void(std::string script)> run;  // answered later with Answer
    std::function<std::string()> state;           // the dump's JSON
    // Screen pixels (origin bottom left) of what is named, or nullopt when it is not shown.
    std::function<std::optional<glm::vec2>(std::string what)> locate;
  };
  static void Serve(Handlers handlers);
  // The end of the script that `run` was handed: its printed lines and exit status.
  static void Answer(std::string_view output, int status);
};

}  // namespace sky
