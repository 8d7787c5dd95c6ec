#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/core/world.h"
#include "platform/core/world_system.h"

namespace sky {

// How large the game draws its texts: world.System<TextSize>(). Every label and field is drawn at
// its font size times scale(); the windows and the HUD lay themselves out for the larger lines (a
// label is never shrunk below the chosen size to fit: where the text needs it, the label grows). The
// player chooses in the settings; Normal until then.
class TextSize : public WorldSystem {
 public:
  enum class Size { Normal, Large };
  struct Step {
    Size size;
    const char* name;  // as the settings button and the dump show it
    int percent;       // as the preferences keep it
  };
  static constexpr std::array<Step, 2> kSteps{{
      {Size::Normal, "Normal", 100},
      {Size::Large, "Large", 130},
  }};

  explicit TextSize(World& world) : WorldSystem(world) {}

  void Set(Size size) { size_ = size; }
  Size size() const { return size_; }
  float scale() const { return static_cast<float>(StepOf(size_).percent) / 100.0f; }
  // The size after this one, back to Normal after the largest.
  static Size Next(Size size);
  static const Step& StepOf(Size size);
  // The size kept as `percent`; Normal for a figure that is none of the steps.
  static Size FromPercent(int percent);
  // The scale of a world's texts; 1 in a world that never made the system. It makes no system.
  static float ScaleOf(const World& world);
  // The characters a line holds at the world's text size where it holds `normal` at the normal one.
  static size_t LineWidth(const World& world, size_t normal);

 private:
  Size size_ = Size::Normal;
};

inline size_t TextSize::LineWidth(const World& world, size_t normal) {
  return std::max<size_t>(1, static_cast<size_t>(static_cast<float>(normal) / ScaleOf(world)));
}

inline float TextSize::ScaleOf(const World& world) {
  const TextSize* text = world.FindSystem<TextSize>();
  return text ? text->scale() : 1.0f;
}

}  // namespace sky
