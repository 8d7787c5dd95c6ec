#pragma once

#include "platform/core/world_system.h"
#include "platform/render/color.h"

namespace sky {

class DirectionalLight;

// Lighting shared by the whole world: world.System<RenderSettings>().
class RenderSettings : public WorldSystem {
 public:
  explicit RenderSettings(World& world) : WorldSystem(world) {}

  // Light that reaches every surface from all sides, added to the sun's.
  Color ambientColor{0.42f, 0.44f, 0.5f, 1.0f};

  // The light the backend shades with: the first active, enabled DirectionalLight, or null (then
  // only the ambient colour lights the scene).
  DirectionalLight* sun() const;
};

}  // namespace sky
