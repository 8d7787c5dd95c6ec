#include "app/game_content.h"

#include "app/placeholder_scenes.h"
#include "app/ui_dump_members.h"
#include "app/ui_script_services.h"
#include "platform/core/world.h"

namespace sky {

GameContent GameContent::Default() {
  GameContent content;
  content.registerScenes = [](World& world) { PlaceholderScenes::Register(world); };
  content.addDumpMembers = [](StateDump& dump) { UiDumpMembers::Add(dump); };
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
