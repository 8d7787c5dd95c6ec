#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"
#include "platform/core/single_instance.h"
#include "platform/core/transform.h"

namespace sky {

class BuildingStatusUI;
class CameraAndDroneMover;
class DroneMovementController;
class ParticleEffect;

// Owns the tower: scores each landed block against the one below, pulls nearly exact ones into
// line (a life back), raises the camera rig, sets the sway from how the blocks sit, sways the tower
// every frame, and decides whether the next drop is allowed.
class TowerManager : public ComponentOf<TowerManager>, public SingleInstance<TowerManager> {
 public:
  // A block this close along X to the block below is pulled into line.
  static constexpr float kSnapDistance = 0.2f;
  // The lateral offset at which the quality bottoms out at 0.1.
  static constexpr float kWorstOffset = 1.25f;

  Ref<CameraAndDroneMover> mover;
  // Tower Settings
  Ref<Transform> towerRoot;
  Ref<DroneMovementController> droneController;
  Ref<BuildingStatusUI> statusUI;
  Ref<ParticleEffect> particleSystems;
  float maxShakeAmplitude = 5.0f;
  float minShakeAmplitude = 0.2f;
  float shakeFrequency = 1.0f;
  float shakeSensitivity = 5.0f;
  float stabilityThreshold = 0.05f;
  // One entry per landed block after the first, in landing order, each from 0.1 to 1.
  std::vector<float> blockQualities;
  // Every landed block, in landing order.
  std::vector<Ref<Transform>> placedBlocks;
  // The block released last, while the next drop waits for it.
  Ref<Entity> lastBlock;
  // Runs when a landed block has been pulled into line (a perfect drop), after its life is given back:
  // the player's feedback listens here.
  Signal<> onPulledIntoLine;
  // Runs for every block scored against the one below, once its quality is counted: true when it was
  // pulled into line (after onPulledIntoLine), false when it landed off the line.
  Signal<bool> onScored;

  void OnCreate() override;
  void OnFrame() override;

  bool DropEnabled();
  // The landed blocks that still stand.
  int32_t StandingBlocks() const;
  // Where a block of the tower will stand `secondsAhead` from now as the sway carries it, the
  // amplitude staying as it is.
  glm::vec3 SwayedPosition(const Transform& block, float secondsAhead) const;

  // Where the last block that landed touched the tower (before any pull into line), and how far off
  // the block below it was along X then; negative before the first scored landing.
  glm::vec3 lastTouch{0.0f};
  float lastOffset = -1.0f;
  void RegisterNewFlyingBlock(Entity* block);
  void AddBlockToTower(Transform& block);
  void EvaluateBlockPlacement(Transform& newBlock);

  // Sway state (degrees, radians).
  float shakeAmplitude() const { return shakeAmplitude_; }
  float shakeTimer() const { return shakeTimer_; }

 private:
  void PullIntoLine(const glm::vec3& below, const glm::vec3& position);
  // Sound of a block pulled into line, through the sound manager when there is one.
  void PlayMergeSound();

  float shakeAmplitude_ = 1.0f;
  float shakeTimer_ = 0.0f;
};

}  // namespace sky
