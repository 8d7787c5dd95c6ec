#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/core/world_system.h"

namespace sky {

class RecordingMixer;

// The world's way to the speakers: world.System<AudioOutput>(). It hands every sound to the current
// mixer (a RecordingMixer until the backend sets its device mixer) and counts what was played,
// whichever mixer plays it. While the player is away (AwayState) the mixer is silenced, every voice
// at once, effects and music alike, and takes up again where it was when the player is back.
class AudioOutput : public WorldSystem {
 public:
  explicit AudioOutput(World& world);
  ~AudioOutput() override;

  AudioMixer& mixer() { return *mixer_; }
  // Null puts a fresh RecordingMixer back. The voices a RecordingMixer still plays go on in the new
  // mixer under the ids they had, from their start: the device mixer may come after the first scene
  // has started its sounds, but before any frame has played them. The voices of any other mixer end
  // with it.
  void SetMixer(std::unique_ptr<AudioMixer> mixer);
  // The current mixer if it is a RecordingMixer, else null.
  RecordingMixer* recordingMixer();

  // Volumes below 0 (or NaN) play silent. A missing clip is an error line and plays nothing.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop = false);
  void Stop(VoiceId voice);
  void SetVolume(VoiceId voice, float volume);
  bool IsPlaying(VoiceId voice) const;

  int clipsPlayed() const { return clipsPlayed_; }
  const std::string& lastClip() const { return lastClip_; }
  float lastVolume() const { return lastVolume_; }
  bool silenced() const { return silenced_; }

  void OnFrameEnd() override;

 private:
  // The current mixer's id of one of ours; 0 when it has none.
  VoiceId MixerVoice(VoiceId voice) const;

  std::unique_ptr<AudioMixer> mixer_;
  // Every mixer counts its ids from 1, and an id a source keeps must never name another voice: ours
  // are the current mixer's plus idBase_ (above every id given out before it came), and the voices
  // handed over keep theirs, looked up in handedOver_.
  VoiceId idBase_ = 0;
  VoiceId lastVoice_ = 0;
  std::map<VoiceId, VoiceId> handedOver_;
  int clipsPlayed_ = 0;
  std::string lastClip_;
  float lastVolume_ = 0.0f;
  bool silenced_ = false;
};

}  // namespace sky
