#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace sky {

class World;

// What the script runner asks of the UI, the planning scene and the ads layer. Each piece is filled
// in by the subsystem that provides it; an empty one makes its commands write "not available".
// Screen points are pixels with the origin at the bottom left, as the pointer takes them.
struct ScriptServices {
  // The centre of the named UI element if it is shown; otherwise nullopt and the reason in `why`.
  std::function<std::optional<glm::vec2>(World&, std::string_view name, std::string* why)> shownElementCentre;
  // True when a press at the point would land on a UI element.
  std::function<bool(World&, glm::vec2 point)> pointerOverUi;
  // After a tap on the named input field: types the text into it as a player would, one character
  // at a time (the tap selected its whole text, so the text replaces it), then ends the edit as the
  // enter key does; false with `why`.
  std::function<bool(World&, std::string_view name, std::string_view text, std::string* why)> typeText;
  // Where a grid cell, or the building standing on it, is seen through the planning camera.
  std::function<std::optional<glm::vec2>(World&, glm::ivec2 cell, std::string* why)> cellPoint;
  std::function<std::optional<glm::vec2>(World&, glm::ivec2 cell, std::string* why)> buildingPoint;
  // Changes settings of the simulated ads network; false with `why`.
  std::function<bool(World&, const std::vector<AdsSetting>& settings, std::string* why)> applyAds;
};

}  // namespace sky
