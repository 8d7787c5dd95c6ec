#include "app/game_content.h"

#include "app/city_dump_members.h"
#include "app/construction_dump_members.h"
#include "app/ui_dump_members.h"
#include "app/ui_script_services.h"
#include "platform/core/world.h"
#include "scenes/construction_scene.h"
#include "scenes/scene_registry.h"

namespace sky {

GameContent GameContent::Default() {
  GameContent content;
  content.registerScenes = RegisterScenes;
  content.startConstruction = [](World& world, const ConstructRequest& request) {
    return ConstructionScene::StartWithPending(world, request.type, request.blocks);
  };
  content.addDumpMembers = [](StateDump& dump) {
    UiDumpMembers::Add(dump);
    CityDumpMembers::Add(dump);
    ConstructionDumpMembers::Add(dump);
  };
  content.addScriptServices = [](ScriptServices& services) { UiScriptServices::Add(services); };
  return content;
}

StateDump GameContent::MakeDump() const {
  StateDump dump = StateDump::WithCoreMembers();
  if (addDumpMembers) addDumpMembers(dump);
  return dump;
}

ScriptServices GameContent::MakeScriptServices() const {
  ScriptServices services;
  if (addScriptServices) addScriptServices(services);
  return services;
}

std::unique_ptr<Autoplay> GameContent::MakeAutoplay(int32_t constructions) const {
  if (makeAutoplay) {
    if (auto player = makeAutoplay(constructions)) return player;
  }
  return std::make_unique<Autoplay>(constructions);
}

}  // namespace sky
