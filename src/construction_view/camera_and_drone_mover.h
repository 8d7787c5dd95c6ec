#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace sky {

class Camera;

// Keeps the drone and the camera above the growing tower: each climb step raises both targets by
// one block's height and they glide there at moveSpeed; at the end the camera backs away along its
// view until the whole tower fits; a rebuild puts both back where the scene began.
class CameraAndDroneMover : public ComponentOf<CameraAndDroneMover> {
 public:
  // Framing keeps this much more distance than the tight fit.
  static constexpr float kFramingSlack = 1.2f;
  // Glide speed after the tower has been framed.
  static constexpr float kFramingSpeed = 24.0f;
  static constexpr float kArrivedDistance = 0.01f;

  // References
  Ref<Transform> droneTransform;
  Ref<Transform> cameraTransform;
  Ref<Transform> towerRoot;
  // Settings
  float moveSpeed = 2.0f;
  float blockHeight = 1.0f;
  // Tower View Settings
  float towerMargin = 1.0f;

  // Run-time state (world coordinates).
  Ref<Camera> cam;
  glm::vec3 initialDronePos{0.0f};
  glm::vec3 initialCameraPos{0.0f};
  glm::vec3 targetDronePosition{0.0f};
  glm::vec3 targetCameraPosition{0.0f};
  bool shouldMove = false;

  void OnSetUp() override;
  void OnFrame() override;

  void MoveUp();
  // Takes the climb step from the block's mesh height times its local Y scale.
  void SetBlockHeight(Entity* block);
  void ShowFullTower();
  void ResetToInitialPosition();
};

}  // namespace sky
