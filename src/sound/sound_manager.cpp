/*
 * Plays one-shot clips through one source and keeps a list of additional sources in step with a
 * switch and a volume. Set-up loads the effects volume from the preferences; the switch lives only
 * in memory. Scenes may add sources to the public list, but must then call
 * SetAdditionalSoundsEnabled for the current state to reach them. Sources are looked up through
 * Present at each use, so links to destroyed objects are passed over.
 */
#include "sound/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "city_data/preference_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"

namespace sky {
namespace {

// A source whose object is destroyed counts as missing from the moment of its destruction, not only
// once the world has removed it at the end of the frame.
AudioSource* Present(const Ref<AudioSource>& link) {
  AudioSource* source = link.get();
  return source && !source->entity().destroyed() ? source : nullptr;
}

}  // namespace

void SoundManager::OnCreate() {
  ClaimInstance(*this, /*persistent=*/true);
}

void SoundManager::OnSetUp() {
  const PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  SetEffectsVolume(prefs.GetFloat(PreferenceKeys::kEffectsVolume, PreferenceKeys::kDefaultEffectsVolume));
}

void SoundManager::SetEffectsVolume(float volume) {
  // NaN becomes silence here, because std::clamp would return it unchanged.
  effectsVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  // The player's volume is set as the source's mix level, apart from the volume given with each
  // clip.
  if (AudioSource* source = Present(audioSource)) source->SetMixLevel(effectsVolume);
  for (const Ref<AudioSource>& link : additionalAudioSources)
    if (AudioSource* source = Present(link)) source->SetMixLevel(effectsVolume);
}

void SoundManager::PlayRandomMergeSound() {
  PlayRandomFrom(mergeSounds);
}

void SoundManager::PlayRandomPlaySound() {
  PlayRandomFrom(playsound);
}

void SoundManager::PlayRandomFrom(const std::vector<Clip>& clips) {
  AudioSource* source = Present(audioSource);
  // An empty list leaves before the draw, since Range(0, 0) holds no index to play.
  if (clips.empty() || !source) return;
  const int32_t count = static_cast<int32_t>(clips.size());
  const int32_t i = world().random().Range(0, count);
  // An empty slot in the list plays nothing, like a missing clip.
  if (const Clip& clip = clips[static_cast<size_t>(i)]) source->PlayOneShot(clip, mergeSoundVolume);
}

// The volume is handed on as given; the effects volume is not multiplied in here, as the source
// already carries it as its mix level.
void SoundManager::PlaySound(const Clip& clip, float volume) {
  AudioSource* source = Present(audioSource);
  if (!clip || !source) return;
  source->PlayOneShot(clip, volume);
}

void SoundManager::ToggleAdditionalSounds() {
  isAdditionalSoundsEnabled = !isAdditionalSoundsEnabled;
  ApplyAdditionalSounds();
  Log::Info(std::string("Additional sounds ") + (isAdditionalSoundsEnabled ? "enabled" : "disabled"));
}

// Applies even when the value is unchanged: the sound button relies on this to bring newly listed
// sources in line with the switch.
void SoundManager::SetAdditionalSoundsEnabled(bool enabled) {
  isAdditionalSoundsEnabled = enabled;
  ApplyAdditionalSounds();
}

// Walks the additional sources only. The manager's own audioSource is not switched here, and the
// play methods do not ask the switch.
void SoundManager::ApplyAdditionalSounds() {
  for (const Ref<AudioSource>& link : additionalAudioSources) {
    if (AudioSource* source = Present(link)) {
      // A source listed after the last SetEffectsVolume has not received the player's level yet,
      // so it is set here before the source is switched.
      source->SetMixLevel(effectsVolume);
      source->SetEnabled(isAdditionalSoundsEnabled);
    }
  }
}

}  // namespace sky
