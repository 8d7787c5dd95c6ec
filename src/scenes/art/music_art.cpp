#include "scenes/art/music_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <numbers>
#include <string>

#include "platform/audio/audio_clip.h"

namespace sky {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr double kTwoPiD = 2.0 * std::numbers::pi;

// The frequency of a note, in semitones from the A below middle C.
float Note(int semitones) {
  return 220.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

// A buffer of whole bars that notes are added into; what rings on past its end wraps to its start.
class Loop {
 public:
  Loop(int rate, float beatSeconds, int beats)
      : rate_(static_cast<float>(rate)),
        beat_(beatSeconds),
        samples_(static_cast<size_t>(static_cast<float>(beats) * beatSeconds * static_cast<float>(rate))) {}

  float beat() const { return beat_; }

  // A tone from `startBeat` for `seconds`, shaped by attack and an exponential decay, its partials
  // given as amplitudes of the 1st, 2nd, ... harmonics. Each partial turns a unit phasor by its step
  // a sample and the decay is one factor a sample: no sine or exponential per sample, which made the
  // two loops the slowest part of a start. In double precision the phasor keeps its length to within
  // far less than a sample's least step over the longest tone.
  void AddTone(float startBeat, float seconds, float hz, float gain, float attack, float decay,
               std::initializer_list<float> partials) {
    const size_t first = static_cast<size_t>(startBeat * beat_ * rate_);
    const size_t count = static_cast<size_t>(seconds * rate_);
    const size_t release = std::max<size_t>(1, static_cast<size_t>(0.05f * rate_));
    std::vector<double> tone(count, 0.0);
    double harmonic = 0.0;
    for (float amplitude : partials) {
      harmonic += 1.0;
      if (amplitude == 0.0f) continue;
      const double step = kTwoPiD * static_cast<double>(hz) * harmonic / static_cast<double>(rate_);
      const double c = std::cos(step), s = std::sin(step);
      double re = 1.0, im = 0.0;  // the phasor at sample i: cos and sin of i * step
      for (double& sample : tone) {
        sample += static_cast<double>(amplitude) * im;
        const double turned = re * c - im * s;
        im = im * c + re * s;
        re = turned;
      }
    }
    const double fall = std::exp(-static_cast<double>(decay) / static_cast<double>(rate_));
    double envelope = 1.0;
    for (size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / rate_;
      float shape = std::min(1.0f, t / attack) * static_cast<float>(envelope);
      if (count - i < release) shape *= static_cast<float>(count - i) / static_cast<float>(release);
      samples_[(first + i) % samples_.size()] += gain * shape * static_cast<float>(tone[i]);
      envelope *= fall;
    }
  }

  // A short drum: a sine whose pitch falls fast.
  void AddKick(float startBeat, float gain) {
    const size_t first = static_cast<size_t>(startBeat * beat_ * rate_);
    const size_t count = static_cast<size_t>(0.25f * rate_);
    float phase = 0.0f;
    for (size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / rate_;
      phase += kTwoPi * (45.0f + 90.0f * std::exp(-t / 0.03f)) / rate_;
      samples_[(first + i) % samples_.size()] += gain * std::exp(-14.0f * t) * std::sin(phase);
    }
  }

  // A soft tick of noise, high-passed by taking the difference of two draws.
  void AddTick(float startBeat, float gain, uint32_t seed) {
    const size_t first = static_cast<size_t>(startBeat * beat_ * rate_);
    const size_t count = static_cast<size_t>(0.05f * rate_);
    uint32_t state = seed ? seed : 1u;
    float previous = 0.0f;
    for (size_t i = 0; i < count; ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const float noise = static_cast<float>(state) / 2147483648.0f - 1.0f;
      const float t = static_cast<float>(i) / rate_;
      samples_[(first + i) % samples_.size()] += gain * std::exp(-90.0f * t) * (noise - previous);
      previous = noise;
    }
  }

  std::shared_ptr<const AudioClip> Finish(const char* name, float peak, int rate) {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0.0f)
      for (float& s : samples_) s *= peak / loudest;
    return std::make_shared<const AudioClip>(name, std::move(samples_), rate);
  }

 private:
  float rate_;
  float beat_;
  std::vector<float> samples_;
};

// Four chords of a bar each, as semitones from A220: C major 7, A minor 7, F major 7, G with a sixth.
constexpr int kChords[4][4] = {{3, 7, 10, 14}, {0, 3, 7, 10}, {-4, 0, 3, 7}, {-2, 2, 5, 9}};

// A loop made in parts, each adding some of its notes in the order a single pass would; the clip is
// the whole once every part has run. Parts may run ahead, one at a time (MusicArt::PiecesAhead).
class Composition {
 public:
  using Part = std::function<void(Loop&)>;

  Composition(const char* name, Loop loop, std::vector<Part> parts)
      : name_(name), loop_(std::move(loop)), parts_(std::move(parts)) {}

  void Step() {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (next_ < parts_.size()) parts_[next_++](loop_);
  }

  std::shared_ptr<const AudioClip> Clip() {
    const std::lock_guard<std::mutex> hold(mutex_);
    while (next_ < parts_.size()) parts_[next_++](loop_);
    if (!clip_) clip_ = loop_.Finish(name_, MusicArt::kPeak, MusicArt::kSampleRate);
    return clip_;
  }

  size_t parts() const { return parts_.size(); }

 private:
  const char* name_;
  Loop loop_;
  std::vector<Part> parts_;
  size_t next_ = 0;
  std::shared_ptr<const AudioClip> clip_;
  std::mutex mutex_;
};

// The pad: each chord swells in and dies away over a little more than its bar, over its root an
// octave down.
void AddIslandBars(Loop& loop, int firstBar, int bars) {
  const float bar = 4.0f * loop.beat();
  for (int b = firstBar; b < firstBar + bars; ++b) {
    for (int note : kChords[b])
      loop.AddTone(4.0f * static_cast<float>(b), bar * 1.25f, Note(note), 0.16f, 0.6f, 0.7f,
                   {1.0f, 0.25f, 0.08f});
    loop.AddTone(4.0f * static_cast<float>(b), bar, Note(kChords[b][0] - 12), 0.22f, 0.2f, 0.6f,
                 {1.0f, 0.3f});
  }
}

// Plucked notes of the pentatonic scale over the chords, sparse enough to stay out of the way.
void AddIslandMelody(Loop& loop) {
  struct Pluck {
    float beat;
    int note;
  };
  constexpr Pluck kMelody[] = {{0.0f, 15}, {1.5f, 19},  {3.0f, 22},  {4.5f, 19},  {6.0f, 15},  {8.0f, 12},
                               {9.5f, 15}, {11.0f, 10}, {12.0f, 14}, {13.5f, 17}, {14.5f, 19}, {15.25f, 22}};
  for (const Pluck& p : kMelody)
    loop.AddTone(p.beat, 1.8f, Note(p.note), 0.2f, 0.005f, 2.6f, {1.0f, 0.4f, 0.15f, 0.05f});
}

// The island's loop in three parts of about the same work: two bars of the pad each, the melody.
Composition& IslandComposition() {
  static Composition island("music_island", Loop(MusicArt::kSampleRate, 60.0f / 66.0f, 16),
                            {[](Loop& loop) { AddIslandBars(loop, 0, 2); },
                             [](Loop& loop) { AddIslandBars(loop, 2, 2); }, AddIslandMelody});
  return island;
}

std::shared_ptr<const AudioClip> MakeConstruction() {
  constexpr int kBeats = 16;
  Loop loop(MusicArt::kSampleRate, 60.0f / 116.0f, kBeats);
  constexpr int kProgression[4] = {1, 2, 0, 3};  // A minor, F major, C major, G: onward, upward
  for (int b = 0; b < 4; ++b) {
    const int* chord = kChords[kProgression[b]];
    const float start = 4.0f * static_cast<float>(b);
    // The bass walks in eighths between the chord's root and fifth.
    for (int e = 0; e < 8; ++e) {
      const int note = (e % 4 == 2 ? chord[2] : chord[0]) - 24;
      loop.AddTone(start + 0.5f * static_cast<float>(e), 0.3f, Note(note), 0.3f, 0.005f, 7.0f,
                   {1.0f, 0.5f, 0.25f});
    }
    // The arpeggio climbs the chord in sixteenths, an octave up on the way back.
    constexpr int kOrder[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int s = 0; s < 16; ++s) {
      const int note = chord[kOrder[s % 8]] + (s >= 8 ? 12 : 0);
      loop.AddTone(start + 0.25f * static_cast<float>(s), 0.22f, Note(note), 0.1f, 0.003f, 12.0f,
                   {1.0f, 0.0f, 0.33f, 0.0f, 0.2f});
    }
    for (int k = 0; k < 4; ++k) {
      if (k % 2 == 0) loop.AddKick(start + static_cast<float>(k), 0.55f);
      loop.AddTick(start + static_cast<float>(k) + 0.5f, 0.12f, 0x7A11u + static_cast<uint32_t>(b * 4 + k));
    }
  }
  return loop.Finish("music_construction", MusicArt::kPeak, MusicArt::kSampleRate);
}

std::shared_ptr<const AudioClip> MakeStreak(int step) {
  // A major scale upward from C6: each Perfect in a row one step higher.
  constexpr int kScale[8] = {27, 29, 31, 32, 34, 36, 38, 39};
  Loop loop(44100, 0.5f, 1);
  loop.AddTone(0.0f, 0.45f, Note(kScale[step]), 0.6f, 0.003f, 7.0f, {1.0f, 0.35f, 0.12f});
  loop.AddTone(0.1f, 0.35f, Note(kScale[step] + 7), 0.3f, 0.003f, 9.0f, {1.0f, 0.2f});
  return loop.Finish(("streak_" + std::to_string(step)).c_str(), 0.7f, 44100);
}

}  // namespace

std::shared_ptr<const AudioClip> MusicArt::Island() {
  return IslandComposition().Clip();
}

std::vector<std::function<void()>> MusicArt::PiecesAhead() {
  std::vector<std::function<void()>> pieces;
  for (size_t i = 1; i < IslandComposition().parts(); ++i)
    pieces.emplace_back([] { IslandComposition().Step(); });
  pieces.emplace_back([] { Island(); });
  pieces.emplace_back([] { Construction(); });
  pieces.emplace_back([] { StreakSounds(); });
  return pieces;
}

std::shared_ptr<const AudioClip> MusicArt::Construction() {
  static const std::shared_ptr<const AudioClip> clip = MakeConstruction();
  return clip;
}

const std::vector<std::shared_ptr<const AudioClip>>& MusicArt::StreakSounds() {
  static const std::vector<std::shared_ptr<const AudioClip>> clips = [] {
    std::vector<std::shared_ptr<const AudioClip>> out;
    out.reserve(8);
    for (int i = 0; i < 8; ++i) out.push_back(MakeStreak(i));
    return out;
  }();
  return clips;
}

}  // namespace sky
