#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

#include "city_data/placed_building_record.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/signal.h"
#include "platform/core/single_instance.h"

namespace sky {

class BuildingData;
class CompletionWindowUI;
class DroneBlockSpawner;
class DroneMovementController;
class TowerManager;
class UIImage;
class UISlider;

// The controller of one construction: takes the pending construction, counts misses against the
// lives, shows the progress, ends the construction (placed + missed blocks reach the plan, the lives
// run out, or the drone stays without a block) and hands the scored record to the result window.
// A newcomer replaces the current instance. Its set-up must run before the drone's, which hangs the
// first block with the building type set here: create it earlier in the scene.
class ConstructionManager : public ComponentOf<ConstructionManager>,
                            public SingleInstance<ConstructionManager> {
 public:
  static constexpr double kFinishDelaySeconds = 0.5;

  Ref<DroneBlockSpawner> spawner;
  Ref<TowerManager> towerManager;
  Ref<CompletionWindowUI> completionWindowUI;
  Ref<DroneMovementController> droneMovementController;
  // "Жизни и прогресс"
  int32_t maxMisses = 3;
  Ref<UISlider> progressSlider;
  std::vector<Ref<UIImage>> lifeImages;

  // Run-time state.
  std::vector<glm::vec4> originalLifeColors;
  int32_t totalBlocks = 0;
  bool done = false;
  int32_t missCount = 0;
  // Runs on every miss, once the lives show it: the player's feedback listens here.
  Signal<> onMiss;
  // Runs when a finished construction's record is about to open the result window (not for a pause,
  // and not while the window is already open): the records listen here.
  Signal<const PlacedBuildingRecordPtr&> onFinished;

  void OnCreate() override;
  void OnSetUp() override;
  void OnFrame() override;

  void OnMiss();
  void AddHealth();
  void Finish();
  void PauseAndShowStatus();
  bool CanContinueBuilding() const;
  void ResumeBuilding();
  void StartNewBuilding();

  // The landed blocks that still stand.
  int32_t StandingBlocks() const;

  // What a tower is worth: the blocks that stand (never more than planned), the average quality of the
  // landed blocks in percent, and the citizens = quality x (standing / planned) x expected population,
  // each rounded half to even. A pause halves the quality while blocks of the plan are still to come.
  struct Score {
    int32_t blocks = 0;
    int32_t quality = 0;
    int32_t population = 0;
  };
  static Score ScoreOf(int32_t planned, int32_t standing, float average, int32_t expectedPopulation,
                       bool paused);

 private:
  PlacedBuildingRecordPtr ScoreTower(const BuildingData& data, bool paused) const;
  Routine FinishBuilding();
  void UpdateLifeUI();
  void ClearTower();
  float AverageQuality() const;
  // A tower of the day's drone flies the day's draws from its first block, again on every rebuild.
  void SeedPracticeDrone();
};

}  // namespace sky
