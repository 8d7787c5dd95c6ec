#pragma once

#include <memory>
#include <vector>

namespace sky {

class AudioClip;

// The game's sounds, synthesised from code the first time they are asked for (a few milliseconds)
// and shared after that. Each event has several variants of one character, so the sound manager's
// random choice is heard without any one of them sounding out of place.
class SoundArt {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kMergeVariants = 3;
  static constexpr int kTouchVariants = 4;
  // The loudest sample of an effect clip; the hum is quieter still.
  static constexpr float kEffectPeak = 0.9f;
  static constexpr float kHumPeak = 0.5f;

  // A block pulled into line: a short rising two-note chime, "merge_0" to "merge_2", each pitched
  // differently.
  static const std::vector<std::shared_ptr<const AudioClip>>& MergeSounds();
  // A falling block knocking on the tower: a short low thud with a click, "touch_0" to "touch_3".
  static const std::vector<std::shared_ptr<const AudioClip>>& TouchSounds();
  // The drone's rotors, "drone_hum": one second that loops without a seam.
  static std::shared_ptr<const AudioClip> DroneHum();
  // A button pressed on the island, "ui_click": a soft, short tick.
  static std::shared_ptr<const AudioClip> Click();
  // Coins coming in, "coins": two bright pings a little apart, as coins dropped on a table.
  static std::shared_ptr<const AudioClip> Coins();
};

}  // namespace sky
