#pragma once

#include "platform/render/color.h"

namespace sky {

// The colours and sizes the scenes' HUDs and windows share, so both scenes look like one game.
struct UiPalette {
  static constexpr Color kInk{0.13f, 0.14f, 0.17f, 1.0f};
  static constexpr Color kMutedInk{0.42f, 0.44f, 0.48f, 1.0f};
  static constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
  // A window's card and the dimmed screen behind it.
  static constexpr Color kCard{0.98f, 0.97f, 0.94f, 1.0f};
  static constexpr Color kDim{0.02f, 0.05f, 0.10f, 0.45f};
  static constexpr Color kGreen{0.27f, 0.68f, 0.35f, 1.0f};
  static constexpr Color kRed{0.85f, 0.29f, 0.27f, 1.0f};
  static constexpr Color kGrey{0.55f, 0.57f, 0.60f, 1.0f};
  static constexpr Color kBlue{0.25f, 0.50f, 0.85f, 1.0f};
  static constexpr Color kGold{0.98f, 0.77f, 0.19f, 1.0f};
  // A small HUD button that is neither an action nor a switch (pause, settings).
  static constexpr Color kHudButton{0.25f, 0.28f, 0.36f, 1.0f};

  // 48 density-independent pixels, at the canvas's 3 units a dp, and a little more: the least side
  // of anything a finger taps.
  static constexpr float kMinTouch = 150.0f;
};

}  // namespace sky
