#pragma once

#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/single_instance.h"

namespace sky {

class AudioClip;

// The game's music: it outlives scene changes and loops the track the scene's cue asks for (the calm
// one on the island, the livelier one in a construction), at the player's music volume, fading low
// while a window of the scene is open and out while the sound switch is off. A change of track fades
// the old one out before the new one starts. It follows real time, so a pause of the game's time
// does not hold a fade. Silence while the game is hidden or an advertisement plays is the audio
// output's hush, which covers every sound.
class MusicPlayer : public ComponentOf<MusicPlayer>, public SingleInstance<MusicPlayer> {
 public:
  using Clip = std::shared_ptr<const AudioClip>;

  Clip islandTrack;
  Clip constructionTrack;
  Ref<AudioSource> source;
  // The player's music volume, 0 to 1 (the settings' slider; "MusicVolume").
  float volume = 0.6f;
  // The share of the volume left while a window is open.
  float windowLevel = 0.35f;
  // Seconds from silence to full volume, and back.
  float fadeSeconds = 0.8f;

  void OnCreate() override;
  void OnSetUp() override;
  void OnFrame() override;

  // The level the music plays at now (volume, fades and all); what plays, or null.
  float level() const { return level_; }
  const Clip& playing() const { return playing_; }
  // Where the current fade is heading.
  float target() const;

  void SetVolume(float level);

 private:
  Clip Wanted() const;

  Clip playing_;
  float level_ = 0.0f;
};

}  // namespace sky
