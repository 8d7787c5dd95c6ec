#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "planning/grid_framing.h"
#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"

namespace sky {

class Camera;
class GridCellSelector;
class UIRect;

// The planning camera: frames the whole grid from above and to the side each time the grid is
// built, and lets the player move the view: a finger that pressed on the island drags it so that
// the point of the water under the finger stays under it, within a square around the framing
// position as wide as the grid and the padding (the grid's rows and columns: every cell comes within
// reach, and the view's middle never leaves the island by more than the padding); two fingers or the mouse
// wheel zoom it, between the framing (the whole grid) and a view of a few cells. Sits on the main camera.
class CameraDragController : public ComponentOf<CameraDragController> {
 public:
  static constexpr float kDegreesToRadians = 0.017453292f;
  static constexpr float kCameraDistance = 10.0f;
  static constexpr const char* kMissingSelectorError = "GridCellSelector not found in scene!";
  // Around the grid the framing keeps a margin this many cells wide.
  static constexpr float kFramingMarginCells = 1.0f;
  // Zoomed in all the way, the narrower side of the screen still shows this many cells.
  static constexpr float kMinVisibleCells = 3.0f;
  // One notch of the wheel turned away from the user shows this much less.
  static constexpr float kWheelZoomStep = 1.15f;

  // "Settings"
  float maxDistancePadding = 5.0f;
  uint32_t waterLayer = kNoLayers;  // empty: the "Water" layer
  // The HUD above and below the island: the grid is framed in the band of the screen between the
  // lowest edge of the shown topControls and the highest edge of the shown bottomControls. None
  // given: the whole screen.
  std::vector<Ref<UIRect>> topControls;
  std::vector<Ref<UIRect>> bottomControls;

  // Run-time state.
  glm::vec3 _dragStartPosition{0.0f};  // the grab point on the water, Y always 0
  glm::vec3 _sartPos{0.0f};            // the framing position: centre of the drag range
  float maxDistanceFromCenter = 0.0f;
  Ref<GridCellSelector> gridSelector;

  void OnCreate() override;
  void OnFrame() override;

  // Frames a grid of gridSize × gridSize cells at cellSpacing: raised by cameraAngle and swung by
  // yawAngle (degrees) at 10 units from the grid, looking along the line to its centre; the
  // orthographic size and a slide in the ground plane make the grid, with a margin of one cell, as
  // large as the screen's width and the band between the HUD allow, in the band's middle. A null
  // camera is skipped.
  void PositionCamera(Camera* camera, int32_t gridSize, float cellSpacing, float cameraAngle, float yawAngle);
  // The framing of the last PositionCamera again: the whole grid, as after it was built.
  void FrameAll();
  // Zooms by `factor` (below 1: closer) about a screen point, whose water stays under it, within the
  // zoom's limits and the drag range.
  void ZoomAt(glm::vec2 screenPoint, float factor);

  // The orthographic sizes the zoom stays between: the framing's, and a view of kMinVisibleCells.
  float framedSize() const { return framedSize_; }
  float closestSize() const;
  // The band the last framing fitted the grid into.
  GridFraming::Band framedBand() const { return framedFor_.band; }

 private:
  struct FramedFor {
    glm::vec2 screen{0.0f};
    GridFraming::Band band;
  };
  struct Framing {
    Ref<Camera> camera;
    int32_t gridSize = 0;
    float cellSpacing = 1.0f;
    float cameraAngle = 0.0f;
    float yawAngle = 0.0f;
  };

  // One step of the drag by the first finger.
  void HandleCameraDrag();
  // Two fingers: the pinch zooms about their middle, which drags the view as it moves.
  void Pinch(glm::vec2 first, glm::vec2 second);
  // Where the drag ray through a screen point meets the water, nearest hit; nothing without a
  // camera or hit.
  std::optional<glm::vec3> CastDragRay(glm::vec2 screenPoint) const;
  std::optional<glm::vec3> CastDragRay() const;
  void Grab();
  // Moves the camera toward `candidate` (same height), no farther than the drag range allows.
  void MoveWithinRange(glm::vec3 candidate);
  Camera* FramedCamera() const;
  FramedFor CurrentScreen() const;
  // The band between the HUD rows, in pixels.
  GridFraming::Band HudBand(glm::vec2 screen) const;

  Framing framing_;
  FramedFor framedFor_;
  float framedSize_ = 0.0f;
  // A drag belongs to a press that began over the island, never to one that began on the HUD.
  bool dragging_ = false;
  bool pinching_ = false;
  float pinchDistance_ = 0.0f;
  glm::vec2 pinchMiddle_{0.0f};
};

}  // namespace sky
