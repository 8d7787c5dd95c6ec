#pragma once

#include <cstdint>

#include "platform/core/signal.h"
#include "platform/core/world_system.h"

namespace sky {

// Whether the player is away from the game: world.System<AwayState>(). The backend says when the
// page is hidden, the window minimised or (on a phone) its focus lost; the ads SDK says while a
// full-screen advertisement covers the game. While any of them holds, every sound is silenced; while
// the game itself cannot be seen (not merely covered by an advertisement), the world's clock holds:
// the frames that still run pass no game time and no play time, so the physics, the drone and
// every timer wait where they were.
class AwayState : public WorldSystem {
 public:
  enum class Reason : uint8_t {
    PageHidden = 1,
    WindowMinimised = 2,
    FocusLost = 4,
    FullScreenAd = 8,
  };

  explicit AwayState(World& world) : WorldSystem(world) {}

  void Set(Reason reason, bool holds);

  // Any reason holds: the sound is off.
  bool away() const { return reasons_ != 0; }
  // A reason other than a full-screen advertisement holds: the game is out of sight and paused.
  bool hidden() const { return (reasons_ & ~static_cast<uint8_t>(Reason::FullScreenAd)) != 0; }
  bool Holds(Reason reason) const { return (reasons_ & static_cast<uint8_t>(reason)) != 0; }
  // How many times the game came back into sight: a frame loop that sees it change lets the real
  // time that passed meanwhile go, instead of counting it as one long frame.
  int64_t returns() const { return returns_; }

  // After each change of away(), with the new value (the page's events call in between frames).
  Signal<bool> changed;

 private:
  uint8_t reasons_ = 0;
  int64_t returns_ = 0;
};

}  // namespace sky
