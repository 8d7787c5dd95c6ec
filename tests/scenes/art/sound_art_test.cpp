#include "scenes/art/sound_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace sky {
namespace {

using ClipList = std::vector<std::shared_ptr<const AudioClip>>;

float Peak(const AudioClip& clip) {
  float peak = 0.0f;
  for (float s : clip.samples()) peak = std::max(peak, std::fabs(s));
  return peak;
}

struct EffectCase {
  const char* prefix;
  const ClipList& (*clips)();
  size_t variants;
  float maxSeconds;
};

void PrintTo(const EffectCase& c, std::ostream* os) {
  *os << c.prefix << " x" << c.variants << " <= " << c.maxSeconds << "s";
}

class SoundArtEffects : public ::testing::TestWithParam<EffectCase> {};

// Each event's variants: named in order, short, as loud as the art allows without clipping, starting
// and ending on silence (no click), and audibly different from one another.
TEST_P(SoundArtEffects, VariantsAreShortCleanAndDistinct) {
  const EffectCase& c = GetParam();
  const ClipList& clips = c.clips();
  ASSERT_EQ(clips.size(), c.variants);
  std::set<std::vector<float>> distinct;
  for (size_t i = 0; i < clips.size(); ++i) {
    ASSERT_NE(clips[i], nullptr);
    const AudioClip& clip = *clips[i];
    SCOPED_TRACE(clip.name());
    EXPECT_EQ(clip.name(), c.prefix + std::to_string(i));
    EXPECT_EQ(clip.sampleRate(), SoundArt::kSampleRate);
    EXPECT_GT(clip.duration(), 0.05f);
    EXPECT_LE(clip.duration(), c.maxSeconds);
    EXPECT_NEAR(Peak(clip), SoundArt::kEffectPeak, 1e-4f);
    EXPECT_TRUE(
        std::all_of(clip.samples().begin(), clip.samples().end(), [](float s) { return std::isfinite(s); }));
    EXPECT_LT(std::fabs(clip.samples().front()), 0.05f);
    EXPECT_LT(std::fabs(clip.samples().back()), 0.01f);
    distinct.insert(clip.samples());
  }
  EXPECT_EQ(distinct.size(), clips.size());
  // Made once and shared: every scene load links the same clips.
  EXPECT_EQ(&c.clips(), &clips);
  EXPECT_EQ(c.clips()[0], clips[0]);
}

INSTANTIATE_TEST_SUITE_P(
    SoundArt, SoundArtEffects,
    ::testing::Values(EffectCase{"merge_", &SoundArt::MergeSounds, SoundArt::kMergeVariants, 1.0f},
                      EffectCase{"touch_", &SoundArt::TouchSounds, SoundArt::kTouchVariants, 0.4f}));

// The hum loops for the whole construction: running on from its last sample into its first must
// be no bigger a step than any step inside the clip.
TEST(SoundArt, DroneHumLoopsWithoutASeam) {
  const std::shared_ptr<const AudioClip> hum = SoundArt::DroneHum();
  ASSERT_NE(hum, nullptr);
  EXPECT_EQ(hum->name(), "drone_hum");
  EXPECT_EQ(hum, SoundArt::DroneHum());
  const std::vector<float>& s = hum->samples();
  ASSERT_EQ(s.size(), static_cast<size_t>(SoundArt::kSampleRate));
  float largestStep = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
  EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
  EXPECT_NEAR(Peak(*hum), SoundArt::kHumPeak, 1e-4f);
  EXPECT_LT(SoundArt::kHumPeak, SoundArt::kEffectPeak);
}

}  // namespace
}  // namespace sky
