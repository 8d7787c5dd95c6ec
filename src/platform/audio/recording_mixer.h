#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace sky {

// The headless mixer: plays nothing, keeps each voice for its clip's duration of frame time, and
// records what was played, for tests and the headless state dump.
class RecordingMixer : public AudioMixer {
 public:
  struct PlayRecord {
    std::string clip;
    float volume = 0.0f;
    bool loop = false;
  };
  struct PlayingVoice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 0.0f;
    bool loop = false;
  };
  static constexpr size_t kHistoryLength = 64;

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void Advance(float seconds) override;
  // A silenced mixer's voices hold: they neither sound nor run down.
  void SetSilenced(bool silenced) override { silenced_ = silenced; }
  bool silenced() const { return silenced_; }

  int playCount() const { return playCount_; }
  const std::string& lastClipName() const { return lastClipName_; }
  float lastVolume() const { return lastVolume_; }
  // The latest plays, oldest first (at most kHistoryLength).
  const std::deque<PlayRecord>& history() const { return history_; }
  size_t playingVoiceCount() const { return voices_.size(); }
  // The voices playing now, in the order they started.
  std::vector<PlayingVoice> playingVoices() const;
  // The volume a playing voice has now (0 for an unknown one).
  float VolumeOf(VoiceId voice) const;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float volume = 0.0f;
    bool loop = false;
    float remaining = 0.0f;  // seconds
  };
  std::map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
  int playCount_ = 0;
  std::string lastClipName_;
  float lastVolume_ = 0.0f;
  std::deque<PlayRecord> history_;
  bool silenced_ = false;
};

}  // namespace sky
