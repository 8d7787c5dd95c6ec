#include "planning/cell_controller.h"

#include <cmath>

#include "platform/core/ambient_motion.h"
#include "platform/core/copy_links.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/render/mesh_drawer.h"

namespace sky {

void CellController::RemapLinks(const CopyLinks& links) {
  // A copied cell must light its own frame, never the template's.
  links.Remap(frameMesh);
}

void CellController::Init(int32_t x_in, int32_t y_in) {
  x = x_in;
  y = y_in;
  if (MeshDrawer* frame = frameMesh.get()) initialScale = frame->transform().localScale();
  DisableHighlight();
}

void CellController::SetHighlight(Color color) {
  MeshDrawer* frame = frameMesh.get();
  if (!frame) return;
  frame->SetColor(color);
  frame->entity().SetActive(true);
  isHighlighted = true;
  pulseTimer = shownPulse_ = 0.0f;
}

void CellController::DisableHighlight() {
  MeshDrawer* frame = frameMesh.get();
  if (!frame) return;
  frame->entity().SetActive(false);
  frame->transform().SetLocalScale(initialScale);
  isHighlighted = false;
}

void CellController::OnFrame() {
  if (!isHighlighted) return;
  MeshDrawer* frame = frameMesh.get();
  if (!frame) return;
  pulseTimer += world().time().deltaTime * pulseSpeed;
  // In steps while nobody is at the controls, so that a still island can idle: half a second each,
  // since the lit cells cover much of the screen and the pulse is slow.
  if (!world().System<AmbientMotion>().Holds(kUnattendedStepsEach)) shownPulse_ = pulseTimer;
  const float s = 1.0f + std::sin(shownPulse_) * pulseScaleFactor;
  frame->transform().SetLocalScale(initialScale * s);
}

}  // namespace sky
