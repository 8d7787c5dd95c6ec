/*
 * Moves one level towards a goal on each frame and hands it to the audio source. Wanted picks the
 * track and target the loudness, both from the scene's cue; OnFrame compares the wanted track with
 * playing_ to choose between following the target and fading out for a change.
 */
#include "sound/music_player.h"

#include <algorithm>
#include <cmath>

#include "city_data/preference_keys.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "sound/music_cue.h"
#include "sound/sound_manager.h"

namespace sky {

void MusicPlayer::OnCreate() {
  ClaimInstance(*this, /*persistent=*/true);
}

void MusicPlayer::OnSetUp() {
  const PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  SetVolume(prefs.GetFloat(PreferenceKeys::kMusicVolume, PreferenceKeys::kDefaultMusicVolume));
}

void MusicPlayer::SetVolume(float level) {
  // NaN is caught first, since std::clamp would let it through and level_ would be computed from
  // it.
  volume = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
}

MusicPlayer::Clip MusicPlayer::Wanted() const {
  const MusicCue* cue = MusicCue::Instance();
  // Without a cue the wanted clip is null and the target 0, so the music fades out and then stops.
  if (!cue) return nullptr;
  return cue->track == MusicCue::Track::Island ? islandTrack : constructionTrack;
}

float MusicPlayer::target() const {
  const MusicCue* cue = MusicCue::Instance();
  const SoundManager* sound = SoundManager::Instance();
  if (!cue || (sound && !sound->isAdditionalSoundsEnabled)) return 0.0f;
  // At volume 0.6 and window level 0.35, an open window brings the goal down to 0.21.
  return volume * (cue->AnyWindowOpen() ? windowLevel : 1.0f);
}

void MusicPlayer::OnFrame() {
  AudioSource* out = source.get();
  if (!out) return;
  const Clip wanted = Wanted();
  // A new track waits until the old one has faded out.
  const float goal = wanted == playing_ ? target() : 0.0f;
  // The floor of 0.01 keeps a zero fade time from dividing by zero. At 0.8 seconds, a frame of
  // 0.016 moves the level by 0.02.
  const float step = world().time().realDeltaTime / std::max(fadeSeconds, 0.01f);
  // min and max stop the level exactly at the goal instead of stepping past it.
  level_ = level_ < goal ? std::min(goal, level_ + step) : std::max(goal, level_ - step);
  // If the old track is wanted again before silence, it matches playing_ and simply rises again,
  // without a restart.
  if (wanted != playing_ && level_ <= 0.0f) {
    out->Stop();
    playing_ = wanted;
    if (playing_) {
      out->clip = playing_;
      out->loop = true;
      out->SetVolume(0.0f);
      out->Play();
    }
  }
  out->SetVolume(level_);
}

}  // namespace sky
