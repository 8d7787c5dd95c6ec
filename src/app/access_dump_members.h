#pragma once

namespace sky {

class StateDump;

// How the game reaches a player who does not see it or plays with the keys, for testers:
// "access" holds announcements (the latest texts said to the live region, oldest first), lastSaid
// (the latest, or null), said (how many in all), focused (the id of the control the keyboard's focus
// is on, or null), controls (the controls a reader and the keys reach now: id, label and role, in
// their order), calmMotion (whether the motion is kept calm), away (whether the player is away: the
// sound is off) and hidden (whether the game is out of sight: its clock holds).
class AccessDumpMembers {
 public:
  static void Add(StateDump& dump);
};

}  // namespace sky
