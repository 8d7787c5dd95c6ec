#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"

namespace sky {

class Camera;
class GridCellSelector;

// The planning camera: frames the whole grid from above and to the side each time the grid is
// built, and lets the player drag the view with a finger so that the point of the water under the
// finger stays under it, within a circle around the framing position. Sits on the main camera.
class CameraDragController : public ComponentOf<CameraDragController> {
 public:
  static constexpr float kDegreesToRadians = 0.017453292f;
  static constexpr float kCameraDistance = 10.0f;
  static constexpr float kFramingMargin = 1.4f;
  static constexpr const char* kMissingSelectorError = "GridCellSelector not found in scene!";

  // "Settings"
  float maxDistancePadding = 5.0f;
  uint32_t waterLayer = kNoLayers;  // empty: the "Water" layer

  // Run-time state.
  glm::vec3 _dragStartPosition{0.0f};  // the grab point on the water, Y always 0
  glm::vec3 _sartPos{0.0f};            // the framing position: centre of the drag range
  float maxDistanceFromCenter = 0.0f;
  Ref<GridCellSelector> gridSelector;

  void OnCreate() override;
  void OnUpdate() override;

  // Frames a grid of gridSize × gridSize cells at cellSpacing: orthographic size, position at 10 units
  // from the grid centre raised by cameraAngle and swung by yawAngle (degrees), looking at the centre.
  // A null camera is skipped.
  void PositionCamera(Camera* camera, int32_t gridSize, float cellSpacing, float cameraAngle, float yawAngle);

 private:
  void HandleCameraDrag();
  // Where the drag ray through the pointer meets the water, nearest hit; nothing without a camera or hit.
  std::optional<glm::vec3> CastDragRay() const;
};

}  // namespace sky
