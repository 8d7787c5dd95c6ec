#include "scenes/persistent_objects.h"

#include "city_data/building_data.h"
#include "city_data/building_type_library.h"
#include "city_data/game_data_manager.h"
#include "platform/core/world.h"
#include "scenes/building_templates.h"

namespace sky {

void PersistentObjects::Create(World& world) {
  world.Create("BuildingData").Add<BuildingData>();
  world.Create("GameDataManager").Add<GameDataManager>();
  GameObject& catalogue = world.Create("BuildingTypeLibrary");
  BuildingTemplates::Fill(world, catalogue.Add<BuildingTypeLibrary>());
}

}  // namespace sky
