#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/color.h"

namespace sky {

class MeshDrawer;

// One cell of the planning grid: its coordinates and its highlight frame. The frame sits on a child
// object so that hiding it leaves the cell itself shown; it is active exactly while the cell is lit,
// and it gently pulses in size while lit. The cell object also carries the collider that taps hit.
class CellController : public ComponentOf<CellController> {
 public:
  int32_t x = 0;
  int32_t y = 0;
  Ref<MeshDrawer> frameMesh;
  // "Pulse Settings"
  float pulseSpeed = 2.0f;        // radians of pulse phase per second
  float pulseScaleFactor = 0.2f;  // amplitude, as a fraction of the frame's scale

  // Run-time state.
  glm::vec3 initialScale{0.0f};
  bool isHighlighted = false;
  float pulseTimer = 0.0f;

  void RemapLinks(const CopyLinks& links) override;
  void OnFrame() override;

  // Called once for each new cell, right after it is created: coordinates, frame scale, unlit.
  void Init(int32_t x, int32_t y);
  void SetHighlight(Color color);
  void DisableHighlight();

 private:
  static constexpr int kUnattendedStepsEach = 5;
  float shownPulse_ = 0.0f;  // the pulse's phase shown (AmbientMotion)
};

}  // namespace sky
