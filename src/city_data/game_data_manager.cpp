#include "city_data/game_data_manager.h"

namespace sky {

void GameDataManager::OnCreate() {
  ClaimInstance(*this, /*persistent=*/true);
}

}  // namespace sky
