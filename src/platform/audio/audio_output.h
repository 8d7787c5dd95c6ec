#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/core/world_system.h"

namespace sky {

class RecordingMixer;

// The world's way to the speakers: world.System<AudioOutput>(). It hands every sound to the current
// mixer (a RecordingMixer until the backend sets its device mixer) and counts what was played,
// whichever mixer plays it.
class AudioOutput : public WorldSystem {
 public:
  explicit AudioOutput(World& world);
  ~AudioOutput() override;

  AudioMixer& mixer() { return *mixer_; }
  // Null puts a fresh RecordingMixer back. Voices of the old mixer end with it.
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

  void OnFrameEnd() override;

 private:
  std::unique_ptr<AudioMixer> mixer_;
  int clipsPlayed_ = 0;
  std::string lastClip_;
  float lastVolume_ = 0.0f;
};

}  // namespace sky
