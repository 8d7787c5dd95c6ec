#pragma once

namespace sky {

class World;

// Stand-in scenes until the game's scenes are assembled: an empty "PlanningScene", so that a headless
// run, a script and restart work end to end.
class PlaceholderScenes {
 public:
  static void Register(World& world);
};

}  // namespace sky
