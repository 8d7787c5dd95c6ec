#pragma once

namespace sky {

class StateDump;

// The "sound" dump member: clipsPlayed, how many sounds the game has started since it began (effects
// and loops alike, whichever mixer plays them), and lastClip, the name of the latest one (null before
// the first); effectsVolume, the player's effects volume; music, the music player's track, level, the
// level it is fading to and the player's music volume; silenced, whether all sound is off (the
// player away: the game out of sight, an advertisement on); playing, every voice the headless mixer plays now
// (clip, the volume it is heard at, loop).
class SoundDumpMembers {
 public:
  static void Add(StateDump& dump);
};

}  // namespace sky
