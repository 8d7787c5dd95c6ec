#pragma once

namespace sky {

class StateDump;

// What the game tells and gives a new player, for testers:
// - "feedback": vibrationOn (the player's switch), vibrations (pulses asked of the device since the
//   game began) and lastVibrationMs; in the construction scene also lastDrop ("perfect", "miss" or
//   null before the first), dropShowing (its word is on screen) and cameraShaking;
// - "hints": shown (the first-run hint on screen, by name, or null) and seen (the hints the player
//   has seen, by name).
class GuidanceDumpMembers {
 public:
  static void Add(StateDump& dump);
};

}  // namespace sky
