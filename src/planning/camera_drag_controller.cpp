#include "planning/camera_drag_controller.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "planning/grid_cell_selector.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/math/motion.h"
#include "platform/math/numbers.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

bool Shown(const Ref<UIRect>& rect) {
  const UIRect* r = rect.get();
  return r && r->entity().activeInTree();
}

bool Near(float a, float b) {
  return std::abs(a - b) < 0.5f;
}

}  // namespace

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

void CameraDragController::OnFrame() {
  // A new screen size or HUD layout (a turned phone, the banner's strip taken) frames the grid anew.
  const FramedFor now = CurrentScreen();
  const bool moved = !Near(now.screen.x, framedFor_.screen.x) || !Near(now.screen.y, framedFor_.screen.y) ||
                     !Near(now.band.bottom, framedFor_.band.bottom) ||
                     !Near(now.band.top, framedFor_.band.top);
  if (framing_.camera && moved) FrameAll();

  const PointerState& pointer = InputOf(world()).state();
  const bool overUI = world().System<EventSystem>().IsPointerOverUI();
  if (pointer.pressBegan) {
    dragging_ = !overUI;
    pinching_ = false;
  }
  if (!pointer.held) dragging_ = pinching_ = false;
  if (pointer.wheel != 0.0f && !overUI) ZoomAt(pointer.position, std::pow(kWheelZoomStep, -pointer.wheel));
  if (!dragging_) return;
  if (pointer.secondHeld) {
    Pinch(pointer.position, pointer.secondPosition);
    return;
  }
  if (pinching_) {
    // The second finger lifted: the first one drags on from where it is now.
    pinching_ = false;
    Grab();
  }
  if (overUI) return;
  HandleCameraDrag();
}

CameraDragController::FramedFor CameraDragController::CurrentScreen() const {
  const glm::vec2 screen = world().screenSize();
  return {screen, HudBand(screen)};
}

GridFraming::Band CameraDragController::HudBand(glm::vec2 screen) const {
  GridFraming::Band band{0.0f, screen.y};
  for (const Ref<UIRect>& rect : topControls)
    if (Shown(rect)) band.top = std::min(band.top, rect->ScreenRect().min.y);
  for (const Ref<UIRect>& rect : bottomControls)
    if (Shown(rect)) band.bottom = std::max(band.bottom, rect->ScreenRect().max().y);
  return band;
}

void CameraDragController::PositionCamera(Camera* camera, int32_t gridSize, float cellSpacing,
                                          float cameraAngle, float yawAngle) {
  if (!camera) return;
  framing_ = {Ref<Camera>(camera), gridSize, cellSpacing, cameraAngle, yawAngle};
  framedFor_ = CurrentScreen();
  const float cells = static_cast<float>(Numbers::SaturatingSubtract(gridSize, 1));
  const float h = cells * cellSpacing * 0.5f;
  // The range follows the grid it frames: a grid grown by a stage is all within reach at once.
  if (gridSelector) maxDistanceFromCenter = maxDistancePadding + h;

  const float pitch = cameraAngle * kDegreesToRadians;
  const float yaw = yawAngle * kDegreesToRadians;
  const glm::vec3 o0(0.0f, kCameraDistance * std::sin(pitch), -kCameraDistance * std::cos(pitch));
  // Yaw turns +Z toward +X.
  const glm::vec3 o(o0.x * std::cos(yaw) + o0.z * std::sin(yaw), o0.y,
                    -o0.x * std::sin(yaw) + o0.z * std::cos(yaw));
  const glm::vec3 centre(h, 0.0f, h);
  const glm::vec3 base = centre + o;
  const glm::quat rotation = LookRotation(centre - base, glm::vec3(0.0f, 1.0f, 0.0f));

  // The outer edges of the corner cells, and a margin of one cell beyond them.
  const float halfExtent = h + (0.5f + kFramingMarginCells) * cellSpacing;
  const GridFraming::Fit fit =
      GridFraming::Square(halfExtent, rotation, base, framedFor_.screen, framedFor_.band);
  framedSize_ = fit.orthographicSize;
  camera->orthographicSize = framedSize_;
  _sartPos = fit.position;
  camera->transform().SetPosition(_sartPos);
  camera->transform().SetRotation(rotation);
}

void CameraDragController::FrameAll() {
  if (Camera* camera = framing_.camera.get())
    PositionCamera(camera, framing_.gridSize, framing_.cellSpacing, framing_.cameraAngle, framing_.yawAngle);
}

float CameraDragController::closestSize() const {
  const glm::vec2 screen = world().screenSize();
  const float aspect = screen.x > 0.0f && screen.y > 0.0f ? screen.x / screen.y : 1.0f;
  // The view is 2 x size high and 2 x size x aspect wide: the narrower of the two shows the cells.
  const float size = kMinVisibleCells * framing_.cellSpacing * 0.5f * std::max(1.0f, 1.0f / aspect);
  return std::min(size, framedSize_);
}

Camera* CameraDragController::FramedCamera() const {
  if (Camera* camera = framing_.camera.get()) return camera;
  return Camera::Main(world());
}

void CameraDragController::ZoomAt(glm::vec2 screenPoint, float factor) {
  Camera* camera = FramedCamera();
  if (!camera || !(factor > 0.0f) || !std::isfinite(factor)) return;
  const float size = std::clamp(camera->orthographicSize * factor, closestSize(), framedSize_);
  if (size == camera->orthographicSize) return;
  const std::optional<glm::vec3> before = CastDragRay(screenPoint);
  camera->orthographicSize = size;
  const std::optional<glm::vec3> after = CastDragRay(screenPoint);
  if (before && after)
    MoveWithinRange(transform().position() + glm::vec3(before->x - after->x, 0.0f, before->z - after->z));
}

void CameraDragController::Pinch(glm::vec2 first, glm::vec2 second) {
  const float distance = glm::distance(first, second);
  const glm::vec2 middle = (first + second) * 0.5f;
  // Fingers closer than a pixel measure nothing.
  if (pinching_ && distance >= 1.0f && pinchDistance_ >= 1.0f) {
    ZoomAt(pinchMiddle_, pinchDistance_ / distance);
    // The water that was under the fingers' middle goes where the middle went.
    const std::optional<glm::vec3> from = CastDragRay(pinchMiddle_);
    const std::optional<glm::vec3> to = CastDragRay(middle);
    if (from && to)
      MoveWithinRange(transform().position() + glm::vec3(from->x - to->x, 0.0f, from->z - to->z));
  }
  pinching_ = true;
  pinchDistance_ = distance;
  pinchMiddle_ = middle;
}

void CameraDragController::MoveWithinRange(glm::vec3 candidate) {
  // A square along the grid's rows and columns, so that the corner cells come within reach while the
  // middle of the view never leaves the island by more than the padding. Just inside its edge, where
  // a drag can still move the view, and along it.
  const float reach = 0.999f * maxDistanceFromCenter;
  const glm::vec3 offset = candidate - _sartPos;
  transform().SetPosition(_sartPos + glm::vec3(std::clamp(offset.x, -reach, reach), offset.y,
                                               std::clamp(offset.z, -reach, reach)));
}

std::optional<glm::vec3> CameraDragController::CastDragRay(glm::vec2 screenPoint) const {
  const Camera* camera = Camera::Main(world());
  if (!camera) return std::nullopt;
  const Ray ray = camera->RayThroughScreenPoint(screenPoint);
  const std::optional<RaycastHit> hit = world().System<PhysicsWorld>().Raycast(ray, waterLayer);
  if (!hit) return std::nullopt;
  return hit->point;
}

std::optional<glm::vec3> CameraDragController::CastDragRay() const {
  return CastDragRay(InputOf(world()).state().position);
}

void CameraDragController::Grab() {
  if (const auto p = CastDragRay()) _dragStartPosition = glm::vec3(p->x, 0.0f, p->z);
}

void CameraDragController::HandleCameraDrag() {
  const PointerState& pointer = InputOf(world()).state();
  if (pointer.pressBegan) Grab();
  if (!pointer.held) return;

  if (const auto p = CastDragRay()) {
    const glm::vec3 candidate =
        transform().position() + glm::vec3(_dragStartPosition.x - p->x, 0.0f, _dragStartPosition.z - p->z);
    MoveWithinRange(candidate);
  }
  // Take the grab point again from where the camera now stands, so the grabbed point follows the finger.
  Grab();
}

}  // namespace sky
