/*
 * Registers a planning scene holding one bare object, unless that name is already taken.
 */
#include "app/placeholder_scenes.h"

#include "platform/core/world.h"

namespace sky {

void PlaceholderScenes::Register(World& world) {
  if (world.HasScene("PlanningScene")) return;
  world.RegisterScene("PlanningScene", [](World& w) { w.Create("PlanningPlaceholder"); });
}

}  // namespace sky
