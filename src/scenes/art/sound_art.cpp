#include "scenes/art/sound_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "platform/audio/audio_clip.h"

namespace sky {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(SoundArt::kSampleRate);

size_t SampleCount(float seconds) {
  return static_cast<size_t>(seconds * kRate);
}

// Scales the samples so the loudest one is `peak`.
void Normalise(std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0.0f) return;
  const float k = peak / loudest;
  for (float& s : samples) s *= k;
}

// A short linear ramp at both ends: a clip that starts or stops on a non-zero sample clicks.
void Fade(std::vector<float>& samples, float inSeconds, float outSeconds) {
  const size_t in = std::min(samples.size(), SampleCount(inSeconds));
  const size_t out = std::min(samples.size(), SampleCount(outSeconds));
  for (size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i)
    samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// The art's own noise, fixed per clip: the sounds are the same in every run and draw nothing from
// the game's generator.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// A bell-like note added into `out` from `start` seconds: a few slightly stretched partials, the
// higher ones dying sooner, as a struck metal bar does.
void AddChimeNote(std::vector<float>& out, float start, float frequency, float gain) {
  struct Partial {
    float ratio;
    float amplitude;
    float decay;  // per second
  };
  constexpr Partial kPartials[] = {
      {1.0f, 1.0f, 6.0f}, {2.0f, 0.42f, 9.0f}, {3.01f, 0.2f, 13.0f}, {4.23f, 0.09f, 18.0f}};
  const size_t first = SampleCount(start);
  for (size_t i = first; i < out.size(); ++i) {
    const float t = static_cast<float>(i - first) / kRate;
    const float attack = std::min(1.0f, t / 0.004f);
    float s = 0.0f;
    for (const Partial& p : kPartials)
      s += p.amplitude * std::exp(-p.decay * t) * std::sin(kTwoPi * frequency * p.ratio * t);
    out[i] += gain * attack * s;
  }
}

std::shared_ptr<const AudioClip> MakeMerge(int variant) {
  // Three keys of one major chord, so any two in a row sound well together.
  constexpr float kRoots[SoundArt::kMergeVariants] = {1046.5f, 1318.5f, 1568.0f};
  std::vector<float> samples(SampleCount(0.6f), 0.0f);
  const float root = kRoots[variant];
  AddChimeNote(samples, 0.0f, root, 0.8f);
  AddChimeNote(samples, 0.07f, root * 1.5f, 0.6f);  // a fifth up: the block has found its place
  Fade(samples, 0.0f, 0.04f);
  Normalise(samples, SoundArt::kEffectPeak);
  return std::make_shared<const AudioClip>("merge_" + std::to_string(variant), std::move(samples),
                                           SoundArt::kSampleRate);
}

std::shared_ptr<const AudioClip> MakeTouch(int variant) {
  struct Knock {
    float startHz;
    float endHz;
    float clickBrightness;  // 0 dull to 1 bright
  };
  constexpr Knock kKnocks[SoundArt::kTouchVariants] = {
      {220.0f, 70.0f, 0.35f}, {190.0f, 60.0f, 0.25f}, {250.0f, 85.0f, 0.5f}, {170.0f, 55.0f, 0.3f}};
  const Knock k = kKnocks[variant];
  std::vector<float> samples(SampleCount(0.22f), 0.0f);
  Noise noise(0x9E3779B9u + static_cast<uint32_t>(variant) * 7919u);
  float phase = 0.0f;
  float filtered = 0.0f;
  for (size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The body: a low tone whose pitch falls fast, as a heavy block's does on impact.
    const float frequency = k.endHz + (k.startHz - k.endHz) * std::exp(-t / 0.03f);
    phase += kTwoPi * frequency / kRate;
    if (phase > kTwoPi) phase -= kTwoPi;
    const float body = std::exp(-22.0f * t) * std::sin(phase);
    // The click: a burst of noise through a one-pole low-pass.
    filtered += k.clickBrightness * (noise.Next() - filtered);
    const float click = std::exp(-120.0f * t) * filtered;
    samples[i] = body + 0.6f * click;
  }
  Fade(samples, 0.001f, 0.02f);
  Normalise(samples, SoundArt::kEffectPeak);
  return std::make_shared<const AudioClip>("touch_" + std::to_string(variant), std::move(samples),
                                           SoundArt::kSampleRate);
}

std::shared_ptr<const AudioClip> MakeHum() {
  // Two rotor tones a few hertz apart beat against each other. Every frequency is a whole number of
  // hertz and the clip is one second long, so its last sample runs on into its first.
  struct Tone {
    float hz;
    float amplitude;
  };
  constexpr Tone kTones[] = {{90.0f, 1.0f},   {180.0f, 0.5f}, {270.0f, 0.3f},
                             {360.0f, 0.15f}, {93.0f, 0.6f},  {186.0f, 0.25f}};
  std::vector<float> samples(static_cast<size_t>(SoundArt::kSampleRate), 0.0f);
  for (size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float s = 0.0f;
    for (const Tone& tone : kTones) s += tone.amplitude * std::sin(kTwoPi * std::fmod(tone.hz * t, 1.0f));
    const float flutter = 1.0f - 0.15f * (0.5f + 0.5f * std::sin(kTwoPi * 6.0f * t));
    samples[i] = s * flutter;
  }
  Normalise(samples, SoundArt::kHumPeak);
  return std::make_shared<const AudioClip>("drone_hum", std::move(samples), SoundArt::kSampleRate);
}

std::shared_ptr<const AudioClip> MakeClick() {
  // A short tone that drops an octave at once, with a breath of noise at its start: a soft tick
  // that never tires the ear however often the player taps.
  std::vector<float> samples(SampleCount(0.045f), 0.0f);
  Noise noise(0x51A7C11Cu);
  float phase = 0.0f;
  for (size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float frequency = 900.0f + 900.0f * std::exp(-t / 0.006f);
    phase += kTwoPi * frequency / kRate;
    if (phase > kTwoPi) phase -= kTwoPi;
    samples[i] = std::exp(-t / 0.012f) * std::sin(phase) + 0.25f * std::exp(-t / 0.002f) * noise.Next();
  }
  Fade(samples, 0.0005f, 0.01f);
  Normalise(samples, SoundArt::kEffectPeak * 0.6f);
  return std::make_shared<const AudioClip>("ui_click", std::move(samples), SoundArt::kSampleRate);
}

std::shared_ptr<const AudioClip> MakeCoins() {
  // Two coins: bright, slightly inharmonic pings, the second a little higher and softer.
  std::vector<float> samples(SampleCount(0.45f), 0.0f);
  AddChimeNote(samples, 0.0f, 1975.5f, 0.7f);
  AddChimeNote(samples, 0.09f, 2637.0f, 0.55f);
  AddChimeNote(samples, 0.16f, 3136.0f, 0.3f);
  Fade(samples, 0.0f, 0.05f);
  Normalise(samples, SoundArt::kEffectPeak);
  return std::make_shared<const AudioClip>("coins", std::move(samples), SoundArt::kSampleRate);
}

}  // namespace

const std::vector<std::shared_ptr<const AudioClip>>& SoundArt::MergeSounds() {
  static const std::vector<std::shared_ptr<const AudioClip>> clips = [] {
    std::vector<std::shared_ptr<const AudioClip>> out;
    out.reserve(kMergeVariants);
    for (int i = 0; i < kMergeVariants; ++i) out.push_back(MakeMerge(i));
    return out;
  }();
  return clips;
}

const std::vector<std::shared_ptr<const AudioClip>>& SoundArt::TouchSounds() {
  static const std::vector<std::shared_ptr<const AudioClip>> clips = [] {
    std::vector<std::shared_ptr<const AudioClip>> out;
    out.reserve(kTouchVariants);
    for (int i = 0; i < kTouchVariants; ++i) out.push_back(MakeTouch(i));
    return out;
  }();
  return clips;
}

std::shared_ptr<const AudioClip> SoundArt::DroneHum() {
  static const std::shared_ptr<const AudioClip> clip = MakeHum();
  return clip;
}

}  // namespace sky

namespace sky {

std::shared_ptr<const AudioClip> SoundArt::Click() {
  static const std::shared_ptr<const AudioClip> clip = MakeClick();
  return clip;
}

std::shared_ptr<const AudioClip> SoundArt::Coins() {
  static const std::shared_ptr<const AudioClip> clip = MakeCoins();
  return clip;
}

}  // namespace sky
