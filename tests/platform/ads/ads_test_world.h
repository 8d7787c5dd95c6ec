#pragma once

// A world for the ads tests: the ads SDK on a fresh world with a fixed seed, stepped at 60 frames a
// second, with taps made as a person makes them.

#include <cmath>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>

#include "platform/ads/mobile_ads.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/ui_query.h"

namespace sky::testing {

class AdsTestWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit AdsTestWorld(uint64_t seed = 1, glm::vec2 screen = {1080.0f, 1920.0f})
      : world_(WorldConfig{seed, screen}) {}

  World& world() { return world_; }
  MobileAds& sdk() { return world_.System<MobileAds>(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_.Step(kFrame);
  }
  // Enough frames for `seconds` of real time to have passed, and one more for the events then due.
  void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6)) + 1); }

  void Tap(glm::vec2 point) {
    InputOf(world_).Press(point);
    Step();
    InputOf(world_).Release();
    Step();
  }
  // A tap on the centre of the named shown element; false when it is not shown.
  bool Tap(std::string_view name) {
    const auto centre = UiQuery::ScreenCenter(world_, name);
    if (!centre) return false;
    Tap(*centre);
    return true;
  }

 private:
  World world_;
};

}  // namespace sky::testing
