/*
 * Turns the planning state into JSON for the dump, with one provider registered for each name. The
 * coin and stage values come from single instances, so their providers ignore the world passed in,
 * while the grid, the camera and the preferences are looked up in it. A missing source gives null
 * instead of an error.
 */
#include "app/planning_dump_members.h"

#include "app/planning_view.h"
#include "app/state_dump.h"
#include "city_data/preference_keys.h"
#include "economy/coins_manager.h"
#include "economy/progression_manager.h"
#include "planning/grid_cell_selector.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/storage/storage_system.h"

namespace sky {
namespace {

// A cell becomes an array of two numbers, so (2, 3) reads [2, 3]. No cells give an empty array,
// not null.
nlohmann::json Cells(const std::vector<glm::ivec2>& cells) {
  nlohmann::json list = nlohmann::json::array();
  for (const glm::ivec2 c : cells) list.push_back({c.x, c.y});
  return list;
}

nlohmann::json Coins(World&) {
  const CoinsManager* coins = CoinsManager::Instance();
  return coins ? nlohmann::json(coins->Coins) : nlohmann::json(nullptr);
}

nlohmann::json Prefs(World& world) {
  StorageSystem* storage = world.FindSystem<StorageSystem>();
  if (!storage) return nullptr;
  const nlohmann::json all = storage->prefs().ToJson();
  nlohmann::json game = nlohmann::json::object();
  // A key the store does not hold is left out rather than filled with its default, so a reader can
  // tell an unsaved value from a saved one.
  for (const PreferenceKeys::Entry& entry : PreferenceKeys::kAll) {
    if (all.is_object() && all.contains(entry.key)) game[entry.key] = all[entry.key];
  }
  return game;
}

// Wraps a reader of the stage manager as a provider. The instance is fetched at each dump, not at
// registration, so a manager replaced in between is not read through an old pointer. The reader
// must return something that converts to JSON.
template <class Read>
StateDump::Provider Stage(Read read) {
  return [read](World&) -> nlohmann::json {
    const ProgressionManager* stage = ProgressionManager::Instance();
    return stage ? nlohmann::json(read(*stage)) : nlohmann::json(nullptr);
  };
}

nlohmann::json Planning(World& world) {
  const GridCellSelector* grid = world.FindFirst<GridCellSelector>();
  if (!grid) return nullptr;
  nlohmann::json planning = {
      {"selectionActive", grid->selectionActive},
      {"litCells", Cells(PlanningView::LitCells(world))},
      {"models", Cells(PlanningView::Models(world))},
      {"cameraPosition", nullptr},
      {"orthographicSize", nullptr},
  };
  // A grid without a main camera still gives its cells and models; just the two camera values stay
  // null.
  if (const Camera* camera = Camera::Main(world)) {
    const glm::vec3 p = camera->transform().position();
    planning["cameraPosition"] = {p.x, p.y, p.z};
    planning["orthographicSize"] = camera->orthographicSize;
  }
  return planning;
}

}  // namespace

void PlanningDumpMembers::Add(StateDump& dump) {
  dump.Set("coins", Coins);
  dump.Set("prefs", Prefs);
  dump.Set("stage", Stage([](const ProgressionManager& p) { return p.GetCurrentStage(); }));
  dump.Set("gridSize", Stage([](const ProgressionManager& p) { return p.GetCurrentGridSize(); }));
  dump.Set("availableBuildings",
           Stage([](const ProgressionManager& p) { return p.GetAvailableBuildings(); }));
  dump.Set("planning", Planning);
}

}  // namespace sky
