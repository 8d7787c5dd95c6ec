#pragma once

#include <memory>

#include "platform/render/mesh.h"

namespace sky {

// The construction drone: a body, four arms with rotor discs, and the hook its block hangs from.
// The body is centred on the origin; the hook ends kHookBottom below it.
class DroneArt {
 public:
  static constexpr float kHookBottom = -0.68f;

  static std::shared_ptr<const Mesh> Drone();
};

}  // namespace sky
