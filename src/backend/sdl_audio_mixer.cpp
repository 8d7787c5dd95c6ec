#include "backend/sdl_audio_mixer.h"

#include <SDL.h>

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/log.h"

namespace sky {
namespace {

constexpr int kRate = 48000;

// Holds the device lock for one call.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

SDL_AudioDeviceID OpenDevice(SDL_AudioSpec* obtained, SDL_AudioCallback callback, void* userdata) {
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = callback;
  want.userdata = userdata;
  return SDL_OpenAudioDevice(nullptr, 0, &want, obtained, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
}

}  // namespace

void SdlAudioMixer::SetSilenced(bool silenced) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, silenced ? 1 : 0);
}

std::unique_ptr<SdlAudioMixer> SdlAudioMixer::Open() {
  // The device starts paused, so the callback cannot run before the mixer is whole.
  auto mixer = std::unique_ptr<SdlAudioMixer>(new SdlAudioMixer());
  SDL_AudioSpec obtained{};
  SDL_AudioDeviceID device = 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    device = OpenDevice(&obtained, &SdlAudioMixer::Callback, mixer.get());
  if (device == 0) {
    // No sound card: the dummy driver still takes the sounds and keeps their time.
    const std::string first = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
      device = OpenDevice(&obtained, &SdlAudioMixer::Callback, mixer.get());
    if (device == 0) {
      Log::Info("Audio: no sound device (" + first + "; " + SDL_GetError() + "): the game runs silent.");
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
  }
  mixer->device_ = device;
  mixer->channels_ = obtained.channels > 0 ? obtained.channels : 1;
  mixer->voices_ = VoiceMixer(obtained.freq > 0 ? obtained.freq : kRate);
  Log::Info(std::string("Audio: ") + SDL_GetCurrentAudioDriver() + ", " + std::to_string(obtained.freq) +
            " Hz, " + std::to_string(mixer->channels_) + (mixer->channels_ == 1 ? " channel" : " channels"));
  SDL_PauseAudioDevice(device, 0);
  return mixer;
}

SdlAudioMixer::~SdlAudioMixer() {
  if (device_ == 0) return;
#ifdef __EMSCRIPTEN__
  // SDL's browser audio disconnects its node on close but leaves the node's handler, and an audio
  // event already queued still calls it with this mixer gone (a world that ends while sound plays,
  // as a restart does): the handler goes first.
  EM_ASM({
    var audio = Module['SDL2'] && Module['SDL2'].audio;
    if (audio && audio.scriptProcessorNode) audio.scriptProcessorNode['onaudioprocess'] = function(){};
  });
#endif
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioMixer::Callback(void* userdata, uint8_t* stream, int bytes) {
  auto* self = static_cast<SdlAudioMixer*>(userdata);
  const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * static_cast<size_t>(self->channels_));
  // SDL holds the device lock while the callback runs.
  self->voices_.Mix(reinterpret_cast<float*>(stream), frames, self->channels_);
}

VoiceId SdlAudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  DeviceLock lock(device_);
  return voices_.Play(std::move(clip), volume, loop);
}

void SdlAudioMixer::Stop(VoiceId voice) {
  DeviceLock lock(device_);
  voices_.Stop(voice);
}

void SdlAudioMixer::SetVolume(VoiceId voice, float volume) {
  DeviceLock lock(device_);
  voices_.SetVolume(voice, volume);
}

bool SdlAudioMixer::IsPlaying(VoiceId voice) const {
  DeviceLock lock(device_);
  return voices_.IsPlaying(voice);
}

}  // namespace sky
