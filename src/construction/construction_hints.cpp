#include "construction/construction_hints.h"

#include <string>

#include "city_data/building_data.h"
#include "construction/construction_manager.h"
#include "construction/drone_block_spawner.h"
#include "construction/tower_manager.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/render/camera.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/hint_bubble.h"
#include "platform/ui/ui_rect.h"

namespace sky {

bool ConstructionHints::Dropped() {
  const TowerManager* tower = TowerManager::Instance();
  const ConstructionManager* manager = ConstructionManager::Instance();
  return (tower && (tower->lastBlock.get() || !tower->placedBlocks.empty())) ||
         (manager && manager->missCount > 0);
}

void ConstructionHints::OnFrame() {
  HintBubble* b = bubble.get();
  if (!b) return;
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  // The drop hint asks for the drop itself; the line on the lives goes with any tap.
  if (Dropped()) FirstRunHints::MarkSeen(prefs, Hint::Drop);
  if (shown_ == Hint::LivesAndProgress && InputOf(world()).state().pressBegan)
    FirstRunHints::MarkSeen(prefs, Hint::LivesAndProgress);
  // Only the first construction of a city teaches: a city that stands has been built by a player
  // who knows.
  const BuildingData* data = BuildingData::Instance();
  if (data && !data->placedBuildings.empty()) {
    shown_.reset();
    b->Hide();
    return;
  }
  if (!FirstRunHints::Seen(prefs, Hint::Drop)) {
    if (ShowDrop()) return;
  } else if (!FirstRunHints::Seen(prefs, Hint::LivesAndProgress)) {
    if (ShowLives()) return;
  }
  shown_.reset();
  b->Hide();
}

bool ConstructionHints::ShowDrop() {
  const ConstructionManager* manager = ConstructionManager::Instance();
  const DroneBlockSpawner* spawner = manager ? manager->spawner.get() : nullptr;
  const Entity* block = spawner ? spawner->currentBlock() : nullptr;
  const Camera* camera = Camera::Main(world());
  if (!block || block->destroyed() || !camera) return false;
  const glm::vec3 p = camera->ScreenPointOf(block->transform().position());
  // Over the drone, clear of it: the tower and the landing guide below stay in sight.
  const glm::vec2 point(p.x, p.y + 0.1f * world().screenSize().y);
  if (p.z <= 0.0f || world().System<EventSystem>().RaycastAt(point)) return false;
  shown_ = Hint::Drop;
  bubble->PointAt(point, HintBubble::Side::Above, kDropText.view(), FirstRunHints::Name(Hint::Drop));
  return true;
}

bool ConstructionHints::ShowLives() {
  const UIRect* row = lives.get();
  if (!row || !row->entity().activeInTree()) return false;
  const Rect r = row->ScreenRect();
  const glm::vec2 point(r.center().x, r.min.y);
  // Over an open window (the result, the settings) the line waits.
  if (world().System<EventSystem>().RaycastAt(r.center())) return false;
  shown_ = Hint::LivesAndProgress;
  bubble->PointAt(point, HintBubble::Side::Below, kLivesText.view(),
                  FirstRunHints::Name(Hint::LivesAndProgress));
  return true;
}

}  // namespace sky
