#pragma once

namespace sky {

class StateDump;

// The "sound" dump member: clipsPlayed, how many sounds the game has started since it began (effects
// and loops alike, whichever mixer plays them), and lastClip, the name of the latest one (null before
// the first).
class SoundDumpMembers {
 public:
  static void Add(StateDump& dump);
};

}  // namespace sky
