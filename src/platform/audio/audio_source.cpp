/*
 * Turns a source's settings into voices of the world's AudioOutput and keeps their volumes in
 * step. Play and PlayOneShot store the returned voice ids, and both volume setters push the new
 * product of the two levels to those ids through ApplyVolumes. Volume changes, Stop and isPlaying
 * tolerate a world without an output.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_output.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sky {

AudioOutput* AudioSource::output() const {
  return world().FindSystem<AudioOutput>();
}

void AudioSource::SetVolume(float volume) {
  // std::clamp would let NaN through, since every comparison with it is false.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  ApplyVolumes();
}

void AudioSource::SetMixLevel(float level) {
  mix_ = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
  ApplyVolumes();
}

void AudioSource::ApplyVolumes() {
  AudioOutput* out = output();
  if (!out) return;
  out->SetVolume(main_->id, Heard());
  for (const Voice& v : *oneShots_) out->SetVolume(v.id, Heard() * v.scale);
}

void AudioSource::Forget() {
  // Ended one-shots need no volume updates.
  AudioOutput* out = output();
  // Without an output every one-shot counts as ended and the list empties.
  std::erase_if(*oneShots_, [out](const Voice& v) { return !out || !out->IsPlaying(v.id); });
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Error("PlayOneShot was called without a clip.");
    return;
  }
  if (!isRunning()) return;
  // Has no upper limit: at volume 0.5 and mix 0.5, a scale of 2 plays at 0.5.
  const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
  Forget();
  AudioOutput& out = world().System<AudioOutput>();
  oneShots_->push_back(Voice{out.Play(std::move(oneShot), Heard() * scale, false), scale});
}

void AudioSource::Play() {
  if (!isRunning()) return;
  if (!clip) {
    Log::Error("AudioSource.Play on \"" + entity().name() + "\" has no clip.");
    return;
  }
  AudioOutput& out = world().System<AudioOutput>();
  // main_ holds a single id, so a looping voice not stopped here could no longer be reached.
  out.Stop(main_->id);
  main_ = Voice{out.Play(clip, Heard(), loop), 1.0f};
}

void AudioSource::Stop() {
  if (AudioOutput* out = output()) {
    out->Stop(main_->id);
    for (const Voice& v : *oneShots_) out->Stop(v.id);
  }
  main_ = Voice{};
  oneShots_->clear();
}

bool AudioSource::isPlaying() const {
  const AudioOutput* out = output();
  return out && out->IsPlaying(main_->id);
}

void AudioSource::OnStartRunning() {
  if (playOnEnable && clip) Play();
}

}  // namespace sky
