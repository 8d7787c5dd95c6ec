#include "app/sound_dump_members.h"

#include "app/state_dump.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/recording_mixer.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "sound/music_player.h"
#include "sound/sound_manager.h"

namespace sky {
namespace {

// Three decimals: enough to see a fade, and the same text on every build.
double Rounded(float value) {
  return static_cast<double>(Numbers::RoundToInt(value * 1000.0f)) / 1000.0;
}

// What the headless mixer plays now: every looping voice (the music, the hum) and the one-shots still
// ringing, with the volume each is heard at.
nlohmann::json Playing(AudioOutput& output) {
  nlohmann::json voices = nlohmann::json::array();
  const RecordingMixer* mixer = output.recordingMixer();
  if (!mixer) return voices;
  for (const RecordingMixer::PlayingVoice& v : mixer->playingVoices())
    voices.push_back(
        {{"clip", v.clip ? v.clip->name() : ""}, {"volume", Rounded(v.volume)}, {"loop", v.loop}});
  return voices;
}

nlohmann::json Music() {
  const MusicPlayer* music = MusicPlayer::Instance();
  if (!music) return nullptr;
  return {{"track", music->playing() ? nlohmann::json(music->playing()->name()) : nlohmann::json(nullptr)},
          {"level", Rounded(music->level())},
          {"target", Rounded(music->target())},
          {"volume", Rounded(music->volume)}};
}

nlohmann::json Sound(World& world) {
  AudioOutput* output = world.FindSystem<AudioOutput>();
  nlohmann::json sound = {{"clipsPlayed", 0}, {"lastClip", nullptr}};
  if (output && output->clipsPlayed() > 0) {
    sound["clipsPlayed"] = output->clipsPlayed();
    sound["lastClip"] = output->lastClip();
  }
  const SoundManager* effects = SoundManager::Instance();
  sound["effectsVolume"] =
      effects ? nlohmann::json(Rounded(effects->effectsVolume)) : nlohmann::json(nullptr);
  sound["music"] = Music();
  sound["silenced"] = output && output->silenced();
  sound["playing"] = output ? Playing(*output) : nlohmann::json::array();
  return sound;
}

}  // namespace

void SoundDumpMembers::Add(StateDump& dump) {
  dump.Set("sound", Sound);
}

}  // namespace sky
