#include "scenes/art/music_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace sky {
namespace {

// The amplitude of the component at `hz` in the first `count` samples of a clip (a Goertzel filter
// over a Hann window, scaled so that a pure sine of amplitude a reads about a).
double Amplitude(const AudioClip& clip, double hz, size_t count) {
  const std::vector<float>& s = clip.samples();
  count = std::min(count, s.size());
  const double w = 2.0 * std::numbers::pi * hz / static_cast<double>(clip.sampleRate());
  double re = 0.0, im = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                             static_cast<double>(count - 1));
    re += hann * s[i] * std::cos(w * static_cast<double>(i));
    im -= hann * s[i] * std::sin(w * static_cast<double>(i));
  }
  return 4.0 * std::hypot(re, im) / static_cast<double>(count);
}

double Note(int semitones) {
  return 220.0 * std::pow(2.0, semitones / 12.0);
}

struct LoopCase {
  const char* name;
  std::shared_ptr<const AudioClip> (*clip)();
  double beatsPerMinute;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
  *os << c.name;
}

class MusicArtLoops : public ::testing::TestWithParam<LoopCase> {};

// Each loop is its 16 beats long to the sample (a loop a sample off drifts against its own beat),
// normalised to the art's peak, and every sample a number.
TEST_P(MusicArtLoops, AreWholeBarsAtThePeakLevel) {
  const LoopCase& c = GetParam();
  const std::shared_ptr<const AudioClip> clip = c.clip();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), c.name);
  EXPECT_EQ(clip->sampleRate(), MusicArt::kSampleRate);
  const double samples = 16.0 * 60.0 / c.beatsPerMinute * MusicArt::kSampleRate;
  EXPECT_NEAR(static_cast<double>(clip->samples().size()), samples, 1.0);
  float peak = 0.0f;
  for (float s : clip->samples()) {
    ASSERT_TRUE(std::isfinite(s));
    peak = std::max(peak, std::fabs(s));
  }
  EXPECT_NEAR(peak, MusicArt::kPeak, 1e-5f);
  // Made once and shared: the second ask is the same clip.
  EXPECT_EQ(c.clip(), clip);
}

INSTANTIATE_TEST_SUITE_P(Each, MusicArtLoops,
                         ::testing::Values(LoopCase{"music_island", MusicArt::Island, 66.0},
                                           LoopCase{"music_construction", MusicArt::Construction, 116.0}));

// Each chime of a Perfect run sounds its step of the scale upward from C6: before its second tone
// comes in (50 ms), the note's own pitch stands far above a semitone either side, and its second
// harmonic at about the third of the fundamental the chime gives it. A tone made at a wrong pitch, or
// with its partials on the wrong harmonics, fails here.
TEST(MusicArt, StreakChimesSoundTheirStepOfTheScale) {
  const std::vector<std::shared_ptr<const AudioClip>>& chimes = MusicArt::StreakSounds();
  ASSERT_EQ(chimes.size(), 8u);
  constexpr int kScale[8] = {27, 29, 31, 32, 34, 36, 38, 39};
  for (size_t i = 0; i < chimes.size(); ++i) {
    SCOPED_TRACE(chimes[i]->name());
    const AudioClip& chime = *chimes[i];
    const size_t window = static_cast<size_t>(0.05 * chime.sampleRate());
    const double note = Note(kScale[i]);
    const double at = Amplitude(chime, note, window);
    EXPECT_GT(at, 0.1);
    EXPECT_LT(Amplitude(chime, note * std::pow(2.0, -1.0 / 12.0), window), at * 0.1);
    EXPECT_LT(Amplitude(chime, note * std::pow(2.0, 1.0 / 12.0), window), at * 0.1);
    const double second = Amplitude(chime, 2.0 * note, window) / at;
    EXPECT_GT(second, 0.25);
    EXPECT_LT(second, 0.45);
  }
}

}  // namespace
}  // namespace sky
