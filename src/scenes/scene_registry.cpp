#include "scenes/scene_registry.h"

#include "platform/core/world.h"
#include "scenes/construction_scene.h"
#include "scenes/planning_scene.h"

namespace sky {

void RegisterScenes(World& world) {
  world.RegisterScene(PlanningScene::kName, PlanningScene::Build);
  world.RegisterScene(ConstructionScene::kName, ConstructionScene::Build);
}

}  // namespace sky
