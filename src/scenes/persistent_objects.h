#pragma once

#include <functional>
#include <vector>

#include "city_data/city_limits.h"
#include "city_data/record_limits.h"

namespace sky {

class World;

// The objects that outlive a scene: the city data, its access point, the building catalogue with
// its templates, the sound manager with its effects' source, the play-time counter and the
// interstitial and rewarded placements. Both scenes make them, so either can be loaded first; in a
// later scene the single-instance rule removes the newcomers and the first ones stay.
class PersistentObjects {
 public:
  static void Create(World& world);
  // What a record of the saved city may hold in this game: the catalogue's types, the grid of the
  // last stage, the block field's counts and their populations.
  static RecordLimits CityRecordLimits();
  // The same, and the last stage the stages reach: what a city file brought in may hold.
  static CityLimits Limits();
  // The sounds and music Create hands out, made by the game's own code the first time they are asked
  // for: each piece makes some of them ahead. A start that cannot make them on a thread of its own
  // (the browser) runs the pieces in tasks of their own before the first world, so that no single
  // task holds the page long; skipped, Create makes what is missing itself.
  static std::vector<std::function<void()>> SoundsAhead();
};

}  // namespace sky
