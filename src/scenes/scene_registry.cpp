#include "scenes/scene_registry.h"

#include "platform/core/world.h"
#include "scene_names/scene_names.h"
#include "scenes/construction_scene.h"
#include "scenes/planning_scene.h"

namespace sky {

void RegisterScenes(World& world) {
  world.RegisterScene(SceneNames::kPlanningScene, PlanningScene::Build);
  world.RegisterScene(SceneNames::kConstructionScene, ConstructionScene::Build);
}

}  // namespace sky
