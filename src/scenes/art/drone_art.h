#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/render/mesh.h"

namespace sky {

// The construction drone: a body, four arms, and the hook its block hangs from; its four rotors are
// separate meshes so they can turn. The body is centred on the origin; the hook ends kHookBottom below
// it; the rotors sit on kRotorHubs.
class DroneArt {
 public:
  static constexpr float kHookBottom = -0.68f;

  static constexpr std::array<glm::vec3, 4> kRotorHubs{
      {{-0.8f, 0.18f, -0.5f}, {-0.8f, 0.18f, 0.5f}, {0.8f, 0.18f, -0.5f}, {0.8f, 0.18f, 0.5f}}};

  static std::shared_ptr<const Mesh> Drone();
  // Two crossed blades on a hub, centred on the origin.
  static std::shared_ptr<const Mesh> Rotor();
};

}  // namespace sky
