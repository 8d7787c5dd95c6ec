#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class GameDataManager;
class TowerManager;
class UIText;

// The live quality and citizens labels of the construction scene: a running preview of the result
// while the tower grows. The citizens are counted as the result counts them, from the blocks that
// stand: they start at zero and grow with every block that lands.
class BuildingStatusUI : public ComponentOf<BuildingStatusUI> {
 public:
  Ref<UIText> qualityText;
  Ref<UIText> populationText;
  // The average block quality last computed, from 0.1 to 1.
  float quality = 1.0f;

  void OnSetUp() override;

  void UpdateText();
  void UpdateQualityText();

 private:
  void UpdatePopulationText();

  Ref<TowerManager> towerManager_;
  Ref<GameDataManager> gameDataManager_;
};

}  // namespace sky
