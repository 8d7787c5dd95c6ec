#pragma once

#include <initializer_list>

#include "sound/music_cue.h"

namespace sky {

class World;

// The scene's cue for the music: its track, and the windows (by object name) over which the music
// steps back. Made once the scene's windows exist.
class MusicCueBuilder {
 public:
  static MusicCue& Build(World& world, MusicCue::Track track, std::initializer_list<const char*> windows);
};

}  // namespace sky
