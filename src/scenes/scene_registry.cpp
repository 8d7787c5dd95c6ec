/*
 * Ties each scene name to a function that builds the scene and then runs the access pass, in that
 * order because the pass searches for built objects.
 */
#include "scenes/scene_registry.h"

#include "platform/core/world.h"
#include "scene_names/scene_names.h"
#include "scenes/construction_scene.h"
#include "scenes/planning_scene.h"
#include "scenes/scene_access.h"

namespace sky {

void RegisterScenes(World& world) {
  world.RegisterScene(SceneNames::kPlanningScene, [](World& w) {
    PlanningScene::Build(w);
    SceneAccess::Apply(w);
  });
  world.RegisterScene(SceneNames::kConstructionScene, [](World& w) {
    ConstructionScene::Build(w);
    SceneAccess::Apply(w);
  });
}

}  // namespace sky
