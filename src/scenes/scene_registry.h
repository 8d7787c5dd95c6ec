#pragma once

namespace sky {

class World;

// Registers the game's scenes, "PlanningScene" and "ConstructionScene", on a new world.
void RegisterScenes(World& world);

}  // namespace sky
