#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class Camera;

// A brief shake of a camera's viewpoint: Shake() starts one that dies away over its duration. It
// moves only the view (Camera::viewOffset), never the camera's object, so the rig that glides the
// camera up the tower keeps its own positions. The wobble is a fixed mix of sines of the shake's own
// time: it draws nothing from the game's random generator, so a shake leaves the game's sequence of
// chances as it was.
class CameraShake : public ComponentOf<CameraShake> {
 public:
  Ref<Camera> camera;

  // Starts a shake of that many world units at its start, gone after `seconds`; a stronger shake
  // already running is not cut short by a weaker one.
  void Shake(float amplitude, float seconds);

  bool shaking() const { return remaining_ > 0.0f; }

  void OnFrame() override;
  void OnStopRunning() override;

 private:
  void Apply(float amplitude);

  float amplitude_ = 0.0f;
  float duration_ = 0.0f;
  float remaining_ = 0.0f;
  float phase_ = 0.0f;
};

}  // namespace sky
