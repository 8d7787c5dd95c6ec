/*
 * Turns a press that began this frame into a physics raycast from the camera, once the cases that
 * rule a tap out are dealt with.
 */
#include "platform/input/scene_tap.h"

#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"

namespace sky {

std::optional<RaycastHit> SceneTapHit(World& world, const Camera* camera, uint32_t layerMask) {
  if (!InputOf(world).state().pressBegan) return std::nullopt;
  if (world.System<EventSystem>().IsPointerOverUI()) return std::nullopt;
  if (!camera) return std::nullopt;
  std::optional<RaycastHit> hit = world.System<PhysicsWorld>().Raycast(
      camera->RayThroughScreenPoint(InputOf(world).state().position), layerMask);
  // A hit that names no object counts as a miss, so callers can rely on object being set.
  if (!hit || !hit->object) return std::nullopt;
  return hit;
}

}  // namespace sky
