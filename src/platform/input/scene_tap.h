#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/layers.h"
#include "platform/physics/raycast_hit.h"

namespace sky {

class Camera;
class World;

// What a tap on the scene hit, seen through the camera: the nearest collider on the masked layers
// under a press that began this frame. Nothing when no press began, when the press is over a UI
// element (the UI takes it), or when there is no camera.
std::optional<RaycastHit> SceneTapHit(World& world, const Camera* camera, uint32_t layerMask = kAllLayers);

}  // namespace sky
