#include "planning/building_click_manager.h"

#include "city_data/building_data.h"
#include "planning/building_clickable.h"
#include "planning/building_info_ui.h"
#include "platform/core/world.h"
#include "platform/input/scene_tap.h"
#include "platform/render/camera.h"

namespace sky {
namespace {

// The marker on the object hit or on its nearest marked ancestor: a model's collider may sit on a
// child of the model's root.
const BuildingClickable* MarkerAbove(Entity& hit) {
  for (const Transform* t = &hit.transform(); t; t = t->parent())
    if (const auto* marker = t->entity().Get<BuildingClickable>()) return marker;
  return nullptr;
}

}  // namespace

void BuildingClickManager::OnSetUp() {
  mainCamera = Ref<Camera>(Camera::Main(world()));
  infoUI = Ref<BuildingInfoUI>(world().FindFirst<BuildingInfoUI>());
}

void BuildingClickManager::OnFrame() {
  const std::optional<RaycastHit> hit = SceneTapHit(world(), mainCamera.get());
  if (!hit) return;
  const BuildingClickable* marker = MarkerAbove(*hit->object);
  if (!marker) return;
  const BuildingData* data = BuildingData::Instance();
  if (!data) return;
  for (const auto& record : data->placedBuildings) {
    if (!record || record->gridX != marker->gridX || record->gridZ != marker->gridZ) continue;
    if (BuildingInfoUI* info = infoUI.get()) info->ShowInfo(record);
    return;
  }
}

}  // namespace sky
