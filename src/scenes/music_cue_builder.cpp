/*
 * Creates the cue object, sets its track and turns the window names into references, looked up
 * once, here.
 */
#include "scenes/music_cue_builder.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sky {

MusicCue& MusicCueBuilder::Build(World& world, MusicCue::Track track,
                                 std::initializer_list<const char*> windows) {
  MusicCue& cue = world.Create("MusicCue").Add<MusicCue>();
  cue.track = track;
  for (const char* name : windows) {
    // A name that is not found is logged and left out; the others are still linked.
    if (Entity* window = world.FindByName(name)) {
      cue.windows.emplace_back(window);
    } else {
      Log::Error(std::string("MusicCue: no window \"") + name + "\" in the scene");
    }
  }
  return cue;
}

}  // namespace sky
