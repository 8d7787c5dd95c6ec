#include "planning/camera_drag_controller.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "planning/grid_cell_selector.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/math/numbers.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"

namespace sky {

void CameraDragController::OnCreate() {
  if (waterLayer == kNoLayers) waterLayer = LayerMask("Water");
  GridCellSelector* selector = world().FindFirst<GridCellSelector>();
  gridSelector = Ref<GridCellSelector>(selector);
  if (!selector) {
    Log::Error(kMissingSelectorError);
    return;
  }
  // Taken once: a later rebuild of the grid keeps this range.
  const float cells = static_cast<float>(Numbers::SaturatingSubtract(selector->gridSize, 1));
  maxDistanceFromCenter = maxDistancePadding + selector->cellSpacing * cells * 0.5f;
}

void CameraDragController::OnUpdate() {
  if (world().System<EventSystem>().IsPointerOverUI()) return;
  HandleCameraDrag();
}

void CameraDragController::PositionCamera(Camera* camera, int32_t gridSize, float cellSpacing,
                                          float cameraAngle, float yawAngle) {
  if (!camera) return;
  const float cells = static_cast<float>(Numbers::SaturatingSubtract(gridSize, 1));
  const float h = cells * cellSpacing * 0.5f;

  // A screen without area (a minimised window) frames as if it were square.
  const glm::vec2 screen = world().screenSize();
  const float aspect = screen.x > 0.0f && screen.y > 0.0f ? screen.x / screen.y : 1.0f;
  camera->orthographicSize = kFramingMargin * std::max(h, h / aspect);

  const float pitch = cameraAngle * kDegreesToRadians;
  const float yaw = yawAngle * kDegreesToRadians;
  const glm::vec3 o0(0.0f, kCameraDistance * std::sin(pitch), -kCameraDistance * std::cos(pitch));
  // Yaw turns +Z toward +X.
  const glm::vec3 o(o0.x * std::cos(yaw) + o0.z * std::sin(yaw), o0.y,
                    -o0.x * std::sin(yaw) + o0.z * std::cos(yaw));

  const glm::vec3 centre(h, 0.0f, h);
  _sartPos = glm::vec3(h + o.x, o.y, h + o.z);
  camera->transform().SetPosition(_sartPos);
  camera->transform().SetRotation(LookRotation(centre - _sartPos, glm::vec3(0.0f, 1.0f, 0.0f)));
}

std::optional<glm::vec3> CameraDragController::CastDragRay() const {
  const Camera* camera = Camera::Main(world());
  if (!camera) return std::nullopt;
  const Ray ray = camera->ScreenPointToRay(world().input().state().position);
  const std::optional<RaycastHit> hit = world().System<PhysicsWorld>().Raycast(ray, waterLayer);
  if (!hit) return std::nullopt;
  return hit->point;
}

void CameraDragController::HandleCameraDrag() {
  const PointerState& pointer = world().input().state();
  if (pointer.pressBegan)
    if (const auto p = CastDragRay()) _dragStartPosition = glm::vec3(p->x, 0.0f, p->z);
  if (!pointer.held) return;

  if (const auto p = CastDragRay()) {
    const glm::vec3 candidate =
        transform().position() + glm::vec3(_dragStartPosition.x - p->x, 0.0f, _dragStartPosition.z - p->z);
    if (glm::distance(candidate, _sartPos) < maxDistanceFromCenter) transform().SetPosition(candidate);
  }
  // Take the grab point again from where the camera now stands, so the grabbed point follows the finger.
  if (const auto p = CastDragRay()) _dragStartPosition = glm::vec3(p->x, 0.0f, p->z);
}

}  // namespace sky
