/*
 * Keeps the quality and population labels in step with the growing tower. The average quality is
 * stored in a field because the population is computed from it, so the quality is refreshed first.
 * Both managers are looked up once, at set-up.
 */
#include "construction/building_status_ui.h"

#include "city_data/building_data.h"
#include "city_data/game_data_manager.h"
#include "construction/construction_manager.h"
#include "construction/tower_manager.h"
#include "platform/math/numbers.h"
#include "platform/text/culture.h"
#include "platform/ui/ui_text.h"

namespace sky {

void BuildingStatusUI::OnSetUp() {
  towerManager_ = Ref<TowerManager>(TowerManager::Instance());
  gameDataManager_ = Ref<GameDataManager>(GameDataManager::Instance());
  UpdatePopulationText();
}

void BuildingStatusUI::UpdateText() {
  UpdateQualityText();
  UpdatePopulationText();
}

void BuildingStatusUI::UpdateQualityText() {
  // Without a tower or a judged block the average stays 1, shown as 100%. Qualities of 1.0 and
  // 0.75 give 0.875, shown as 87%.
  float average = 1.0f;
  if (const TowerManager* tower = towerManager_.get(); tower && !tower->blockQualities.empty()) {
    float sum = 0.0f;
    for (float q : tower->blockQualities) sum += q;
    average = sum / static_cast<float>(tower->blockQualities.size());
  }
  quality = average;
  // Truncated, unlike the result's rounding: the preview never shows more than the tower earned.
  if (UIText* label = qualityText.get())
    label->SetText(Culture::FormatInt(Numbers::TruncToInt(average * 100.0f)) + "%");
  UpdatePopulationText();
}

void BuildingStatusUI::UpdatePopulationText() {
  const GameDataManager* manager = gameDataManager_.get();
  const BuildingData* data = manager ? manager->Data() : nullptr;
  UIText* label = populationText.get();
  // Without building data the label keeps its previous text.
  if (!data || !label) return;
  const TowerManager* tower = towerManager_.get();
  // A missing tower counts as no standing blocks.
  const int32_t standing = tower ? tower->StandingBlocks() : 0;
  const ConstructionManager::Score score =
      ConstructionManager::ScoreOf(data->blockCount, standing, quality, data->expectedPopulation, false);
  label->SetText(Culture::FormatInt(score.population));
}

}  // namespace sky
