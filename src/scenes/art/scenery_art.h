#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/render/mesh.h"

namespace sky {

// The construction site around the tower: the ground, the plinth the first block lands on, a few
// trees, and a hazy skyline far behind. Each mesh is centred as its comment says and made once.
class SceneryArt {
 public:
  static constexpr glm::vec3 kGroundSize{400.0f, 1.0f, 400.0f};
  static constexpr glm::vec3 kBaseSize{3.6f, 0.5f, 3.6f};

  // A box of kGroundSize centred on the origin, with a road leading to the site along +Z.
  static std::shared_ptr<const Mesh> Ground();
  // A box of kBaseSize centred on the origin, with hazard stripes.
  static std::shared_ptr<const Mesh> TowerBase();
  // Trees standing on height 0 around the site, clear of the tower and of the camera's view of it.
  static std::shared_ptr<const Mesh> Trees();
  // A row of distant buildings standing on height 0, about 80 units wide along X.
  static std::shared_ptr<const Mesh> Skyline();
  // The landing guide's marker: a ghost of a block, a translucent box of one unit standing on height
  // 0 (its sides more transparent than its top).
  static std::shared_ptr<const Mesh> LandingMarker();
};

}  // namespace sky
