#pragma once

#include "platform/core/world_system.h"
#include "platform/ui/rect.h"

namespace sky {

// The part of the screen free of cut-outs and system bars: the screen less these insets, in pixels.
// The platform gives no query for it, so the app (or a test) sets the insets; without them the safe
// area is the whole screen. world.System<SafeArea>().
class SafeArea : public WorldSystem {
 public:
  explicit SafeArea(World& world) : WorldSystem(world) {}

  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;

  // The safe rectangle (origin bottom left); insets that overlap leave an empty rectangle, never a
  // negative one.
  Rect rect() const;
};

}  // namespace sky
