/*
 * Plugs the game's scenes, services, dump members and script helpers into the function slots the
 * app calls. Default fills the slots with callables that run later, once a world, a dump or a set
 * of script services is being made. The Make methods turn the slots into ready objects and pass
 * over a slot left empty. World preparation and script services share one list of ads settings,
 * which is how a script's change is still there for the next world.
 */
#include "app/game_content.h"

#include "app/access_dump_members.h"
#include "app/ads_dump_members.h"
#include "app/ads_settings.h"
#include "app/city_dump_members.h"
#include "app/construction_dump_members.h"
#include "app/game_app.h"
#include "app/guidance_dump_members.h"
#include "app/planning_dump_members.h"
#include "app/planning_view.h"
#include "app/records_dump_members.h"
#include "app/sound_dump_members.h"
#include "app/storage_dump_members.h"
#include "app/ui_dump_members.h"
#include "app/ui_script_services.h"
#include "city_data/city_archive.h"
#include "platform/core/world.h"
#include "platform/exchange/folder_file_exchange.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/storage_system.h"
#include "scenes/construction_scene.h"
#include "scenes/persistent_objects.h"
#include "scenes/scene_registry.h"

namespace sky {

// The makeAutoplay slot stays empty here, so MakeAutoplay gives the plain player for this content.
GameContent GameContent::Default() {
  GameContent content;
  content.registerScenes = RegisterScenes;
  content.cityLimits = PersistentObjects::Limits();
  content.workAhead = PersistentObjects::SoundsAhead();
  // The ads network's settings: the command line's on every launch, and what a script changed,
  // which a restart keeps.
  const AdsSettings::Kept scriptAds = std::make_shared<std::vector<AdsSetting>>();
  // The shared pointer is captured by value here and again for the script services, so both
  // callables hold the same list and keep it alive after Default has returned.
  content.prepareWorld = [scriptAds](World& world, const GameSettings& settings) {
    AdsSettings::Prepare(world, settings.ads, scriptAds);
  };
  content.makeFileExchange = [](World& world) -> std::unique_ptr<FileExchange> {
    // The folder is chosen when the exchange is made, not in Default, because the storage system
    // must already have its file system and data directory.
    const StorageSystem& storage = world.System<StorageSystem>();
    // A desktop has no file dialog of the game's own: city files go to the player's Downloads folder
    // (where a browser puts its downloads too), and an import takes the newest one there.
    const std::filesystem::path folder = FolderFileExchange::ChooseFolder(
        DataDirectory::ProcessEnvironment(), storage.dataDirectory(), storage.fileSystem());
    return std::make_unique<FolderFileExchange>(folder, storage.io(), CityArchive::kFileNameStart,
                                                CityArchive::kFileNameEnd);
  };
  content.startConstruction = [](World& world, const ConstructRequest& request) {
    return ConstructionScene::StartWithPending(world, request.type, request.blocks);
  };
  content.addDumpMembers = [](StateDump& dump) {
    UiDumpMembers::Add(dump);
    CityDumpMembers::Add(dump);
    ConstructionDumpMembers::Add(dump);
    SoundDumpMembers::Add(dump);
    AdsDumpMembers::Add(dump);
    PlanningDumpMembers::Add(dump);
    GuidanceDumpMembers::Add(dump);
    StorageDumpMembers::Add(dump);
    RecordsDumpMembers::Add(dump);
    AccessDumpMembers::Add(dump);
  };
  content.addScriptServices = [scriptAds](ScriptServices& services) {
    UiScriptServices::Add(services);
    AdsSettings::AddScriptServices(services, scriptAds);
    services.cellPoint = PlanningView::CellPoint;
    services.buildingPoint = PlanningView::BuildingPoint;
  };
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

// Falls back to the plain player both when no maker is set and when the maker returns null, so
// callers always get a player.
std::unique_ptr<Autoplay> GameContent::MakeAutoplay(int32_t constructions) const {
  if (makeAutoplay) {
    if (auto player = makeAutoplay(constructions)) return player;
  }
  return std::make_unique<Autoplay>(constructions);
}

}  // namespace sky
