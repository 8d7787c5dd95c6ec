#pragma once

#include "city_data/building_data.h"
#include "platform/core/component.h"
#include "platform/core/single_instance.h"

namespace sky {

// The access point most of the game reaches the city data through. Holds nothing itself: Data() is
// BuildingData::Instance(), so both paths lead to the same object.
class GameDataManager : public ComponentOf<GameDataManager>, public SingleInstance<GameDataManager> {
 public:
  // The live city data, or null when there is none.
  BuildingData* Data() const { return BuildingData::Instance(); }

  void OnCreate() override;
};

}  // namespace sky
