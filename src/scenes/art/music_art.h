#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace sky {

class AudioClip;

// The game's music, made by its own code as its sound effects are: two loops, synthesised the first
// time they are asked for and shared after that, each of whole bars whose notes ring on past the end
// into the start, so the loop has no seam. Mono at a lower rate than the effects: soft tones need no
// more, and the loops stay small.
class MusicArt {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr float kPeak = 0.8f;

  // The island: a calm loop of four slow bars, soft chords under a few plucked notes, "music_island".
  static std::shared_ptr<const AudioClip> Island();
  // A construction: a livelier loop, a walking bass, a quick arpeggio and a light beat,
  // "music_construction".
  static std::shared_ptr<const AudioClip> Construction();
  // A run of Perfect drops: a bright chime a step higher for each drop of the run, "streak_0" up to
  // "streak_7" (the highest repeats for longer runs).
  static const std::vector<std::shared_ptr<const AudioClip>>& StreakSounds();
  // The music made ahead in pieces of about the same work, each to be run on its own (in order, on
  // one thread at a time): after the last, every clip above is made. What is not made ahead is made
  // when first asked for, and the same either way.
  static std::vector<std::function<void()>> PiecesAhead();
};

}  // namespace sky
