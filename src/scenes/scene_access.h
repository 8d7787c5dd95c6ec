#pragma once

namespace sky {

class World;

// What a built scene needs for a player who cannot see it or plays with the keys: names for the
// buttons whose captions are signs, the windows and notices that say what they show when they open,
// the construction's drops said aloud and the planning grid's lit cells as controls. Runs after each
// scene's build.
class SceneAccess {
 public:
  static void Apply(World& world);
};

}  // namespace sky
