#include "scenes/scene_registry.h"

#include "platform/core/world.h"
#include "scenes/construction_scene.h"
#include "scenes/planning_scene.h"
#include "scenes/scene_access.h"

namespace sky {

void RegisterScenes(World& world) {
  world.RegisterScene(PlanningScene::kName, [](World& w) {
    PlanningScene::Build(w);
    SceneAccess::Apply(w);
  });
  world.RegisterScene(ConstructionScene::kName, [](World& w) {
    ConstructionScene::Build(w);
    SceneAccess::Apply(w);
  });
}

}  // namespace sky
