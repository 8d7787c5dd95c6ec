#include "construction/construction_manager.h"

#include <algorithm>
#include <string>

#include "city_data/building_data.h"
#include "city_data/game_data_manager.h"
#include "city_data/placed_building_record.h"
#include "city_data/tower_of_the_day.h"
#include "construction/building_status_ui.h"
#include "construction/completion_window_ui.h"
#include "construction/drone_block_spawner.h"
#include "construction/drone_movement_controller.h"
#include "construction/perfect_streak.h"
#include "construction/tower_manager.h"
#include "construction/tower_records.h"
#include "construction_view/camera_and_drone_mover.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"

namespace sky {

namespace {

// The planning scene always leaves both holders alive; without them there is nothing to build, and
// the operation that needs them is skipped quietly.
BuildingData* PendingConstruction() {
  GameDataManager* manager = GameDataManager::Instance();
  return manager ? manager->Data() : nullptr;
}

}  // namespace

void ConstructionManager::OnCreate() {
  ClaimInstanceReplacing(*this);
}

void ConstructionManager::OnSetUp() {
  BuildingData* data = PendingConstruction();
  if (data) {
    totalBlocks = data->blockCount;
    if (DroneBlockSpawner* s = spawner.get()) {
      s->currentBuildingIndex = data->selectedBuildingTypeIndex;
      s->middleBlockCount = std::max(0, Numbers::SaturatingSubtract(data->blockCount, 2));
    }
  }
  SeedPracticeDrone();
  if (TowerManager* tower = towerManager.get()) tower->placedBlocks.clear();
  ClearTower();
  if (UISlider* slider = progressSlider.get()) {
    slider->SetMaxValue(static_cast<float>(totalBlocks));
    slider->SetValue(0.0f);
  }
  if (lifeImages.empty()) return;
  originalLifeColors.assign(lifeImages.size(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  for (size_t i = 0; i < lifeImages.size(); ++i)
    if (UIImage* image = lifeImages[i].get()) originalLifeColors[i] = image->color();
  UpdateLifeUI();
}

void ConstructionManager::OnFrame() {
  const TowerManager* tower = towerManager.get();
  const int32_t placed = tower ? static_cast<int32_t>(tower->placedBlocks.size()) : 0;
  if (UISlider* slider = progressSlider.get()) slider->SetValue(static_cast<float>(placed));
  // Deliberately blind to `done`: while the sum holds, every frame starts another finishing run, so
  // a result window closed with "continue" opens again with a fresh record.
  if (placed + missCount >= totalBlocks) {
    done = true;
    StartRoutine(FinishBuilding());
  }
}

void ConstructionManager::UpdateLifeUI() {
  const int64_t lit = static_cast<int64_t>(maxMisses) - missCount;
  for (size_t i = 0; i < lifeImages.size(); ++i) {
    UIImage* image = lifeImages[i].get();
    if (!image) continue;
    const bool isLit = static_cast<int64_t>(i) < lit;
    const glm::vec4 original = i < originalLifeColors.size() ? originalLifeColors[i] : image->color();
    image->SetColor(isLit ? original : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  }
}

void ConstructionManager::OnMiss() {
  ++missCount;
  Log::Info("Промах #" + std::to_string(missCount) + "/" + std::to_string(maxMisses));
  UpdateLifeUI();
  onMiss.Invoke();
  if (missCount > maxMisses) {
    done = true;
    StartRoutine(FinishBuilding());
  }
}

void ConstructionManager::AddHealth() {
  if (missCount == 0) return;
  --missCount;
  Log::Info("Добавлена жизнь — минус один промах");
  UpdateLifeUI();
}

void ConstructionManager::Finish() {
  done = true;
  StartRoutine(FinishBuilding());
}

float ConstructionManager::AverageQuality() const {
  const TowerManager* tower = towerManager.get();
  if (!tower || tower->blockQualities.empty()) return 1.0f;
  float sum = 0.0f;
  for (float q : tower->blockQualities) sum += q;
  return sum / static_cast<float>(tower->blockQualities.size());
}

Routine ConstructionManager::FinishBuilding() {
  co_await WaitSeconds(kFinishDelaySeconds);

  // The construction stays marked as paid until its building is confirmed (AddBuilding): a game
  // stopped with the result window open has built nothing yet.
  BuildingData* data = PendingConstruction();
  if (!data) co_return;
  auto record = ScoreTower(*data, /*paused=*/false);
  if (CompletionWindowUI* window = completionWindowUI.get()) {
    if (!window->isOpen()) onFinished.Invoke(record);
    window->Show(record);
  }

  if (CameraAndDroneMover* rig = world().FindFirst<CameraAndDroneMover>()) rig->ShowFullTower();
}

void ConstructionManager::PauseAndShowStatus() {
  BuildingData* data = PendingConstruction();
  if (!data) return;
  auto record = ScoreTower(*data, /*paused=*/true);
  done = true;
  if (CompletionWindowUI* window = completionWindowUI.get()) window->Show(record, ResultKind::Paused);
}

int32_t ConstructionManager::StandingBlocks() const {
  const TowerManager* tower = towerManager.get();
  return tower ? tower->StandingBlocks() : 0;
}

ConstructionManager::Score ConstructionManager::ScoreOf(int32_t planned, int32_t standing, float average,
                                                        int32_t expectedPopulation, bool paused) {
  // A plan of one block hangs a first block and a roof: what stands never counts beyond the plan.
  const int32_t counted = std::clamp(standing, 0, std::max(planned, 0));
  // The pause offers the tower as it stands at half its quality, unless every planned block is there.
  const float q = paused && counted < planned ? average * 0.5f : average;
  // The share of the plan that stands; an empty plan has none.
  const float share = planned > 0 ? static_cast<float>(counted) / static_cast<float>(planned) : 0.0f;
  Score score;
  score.blocks = counted;
  score.quality = Numbers::RoundToInt(q * 100.0f);
  score.population = Numbers::RoundToInt(q * (share * static_cast<float>(expectedPopulation)));
  return score;
}

PlacedBuildingRecordPtr ConstructionManager::ScoreTower(const BuildingData& data, bool paused) const {
  const Score score =
      ScoreOf(data.blockCount, StandingBlocks(), AverageQuality(), data.expectedPopulation, paused);
  auto record = std::make_shared<PlacedBuildingRecord>();
  record->buildingTypeIndex = data.selectedBuildingTypeIndex;
  record->gridX = data.selectedGridX;
  record->gridZ = data.selectedGridY;
  record->blockCount = score.blocks;
  record->quality = score.quality;
  record->expectedPopulation = data.expectedPopulation;
  record->actualPopulation = score.population;
  return record;
}

bool ConstructionManager::CanContinueBuilding() const {
  const TowerManager* tower = towerManager.get();
  return tower && !tower->placedBlocks.empty() && done;
}

void ConstructionManager::ResumeBuilding() {
  if (!CanContinueBuilding()) return;
  done = false;
  if (DroneMovementController* drone = droneMovementController.get()) drone->SetState(DroneState::MovingTo2);
  if (DroneBlockSpawner* s = spawner.get()) s->SpawnNewBlock();
}

void ConstructionManager::StartNewBuilding() {
  if (TowerManager* tower = towerManager.get()) {
    tower->placedBlocks.clear();
    tower->blockQualities.clear();
  }
  ClearTower();
  SeedPracticeDrone();
  if (PerfectStreak* streak = PerfectStreak::Instance()) streak->Reset();
  if (TowerRecords* records = TowerRecords::Instance()) records->Reset();
  if (DroneMovementController* drone = droneMovementController.get()) drone->SetState(DroneState::MovingTo2);
  if (DroneBlockSpawner* s = spawner.get()) {
    // A block still hanging from the old tower would stay under the drone beside the new first block.
    if (Entity* hanging = s->GetCurrentBlock()) world().Destroy(*hanging);
    s->currentStage = 0;
    s->SpawnNewBlock();
  }
  done = false;
  missCount = 0;
  if (UISlider* slider = progressSlider.get()) slider->SetValue(0.0f);
  UpdateLifeUI();
  // The labels count the new, empty tower.
  if (TowerManager* tower = towerManager.get())
    if (BuildingStatusUI* status = tower->statusUI.get()) status->UpdateText();
}

void ConstructionManager::SeedPracticeDrone() {
  const TowerOfTheDay* day = TowerOfTheDay::Instance();
  DroneMovementController* drone = droneMovementController.get();
  if (day && day->practising() && drone) drone->UseOwnDraws(day->plan().droneSeed);
}

void ConstructionManager::ClearTower() {
  TowerManager* tower = towerManager.get();
  Transform* root = tower ? tower->towerRoot.get() : nullptr;
  if (!root) return;
  for (Transform* child : std::vector<Transform*>(root->children())) world().Destroy(child->entity());
}

}  // namespace sky
