#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class BuildingInfoUI;
class Camera;

// Turns a tap on a placed building's model into the info window of that building, at any time (the
// grid's cell selection plays no part).
class BuildingClickManager : public ComponentOf<BuildingClickManager> {
 public:
  // Run-time state, looked up at set-up.
  Ref<Camera> mainCamera;
  Ref<BuildingInfoUI> infoUI;

  void OnSetUp() override;
  void OnFrame() override;
};

}  // namespace sky
