/*
 * Feeds scripted drop events to a PerfectStreak wired to bare managers, and checks its counters,
 * its plate and the chime that reaches the recording mixer. Scored drops arrive through the
 * tower's onScored and misses through the construction's onMiss, so no block has to fall. The
 * table runs on one streak from top to bottom, so each row depends on the rows before it.
 */
#include "construction/perfect_streak.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "construction/construction_manager.h"
#include "construction/tower_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_mixer.h"
#include "platform/core/world.h"
#include "platform/ui/ui_text.h"
#include "sound/sound_manager.h"

namespace sky {
namespace {

// The clip's name carries its index, which is how the mixer's last clip is matched to a row of the
// table.
std::shared_ptr<const AudioClip> Chime(int i) {
  return std::make_shared<const AudioClip>("streak_" + std::to_string(i), std::vector<float>(100, 0.1f),
                                           1000);
}

// The drops of a construction, in order: 'P' perfect, 'o' off the line, 'x' a miss, 'r' a rebuild.
// After each: the run, the longest run, whether it shows and the chime it played (empty: none).
TEST(PerfectStreak, CountsPerfectDropsInARowShowsTheRunFromTheSecondAndRisesWithIt) {
  World world;
  Entity& sound = world.Create("SoundManager");
  SoundManager& manager = sound.Add<SoundManager>();
  manager.audioSource = Ref<AudioSource>(&sound.Add<AudioSource>());
  TowerManager& tower = world.Create("TowerManager").Add<TowerManager>();
  ConstructionManager& construction = world.Create("ConstructionManager").Add<ConstructionManager>();
  Entity& plate = world.Create("StreakPlate");
  UIText& label = world.Create("StreakText", &plate.transform()).Add<UIText>();
  PerfectStreak& streak = world.Create("PerfectStreak").Add<PerfectStreak>();
  streak.tower = Ref<TowerManager>(&tower);
  streak.manager = Ref<ConstructionManager>(&construction);
  streak.panel = Ref<Entity>(&plate);
  streak.label = Ref<UIText>(&label);
  streak.chimes = {Chime(0), Chime(1), Chime(2)};
  // The links are filled in before this first step, and the drops come only after it.
  world.Step(1.0f / 60.0f);
  const RecordingMixer& mixer = *world.System<AudioOutput>().recordingMixer();

  struct Step {
    char drop;
    int current, longest;
    bool shown;
    const char* chime;
  };
  // The chime index trails the run by two and stops at the last clip: a run of 2 plays streak_0, 4
  // plays streak_2, and 5 plays streak_2 again. A miss or an off-line drop keeps the longest run,
  // while a rebuild clears it too.
  const Step steps[] = {
      {'P', 1, 1, false, ""},        {'P', 2, 2, true, "streak_0"}, {'P', 3, 3, true, "streak_1"},
      {'o', 0, 3, false, ""},        {'P', 1, 3, false, ""},        {'P', 2, 3, true, "streak_0"},
      {'x', 0, 3, false, ""},        {'P', 1, 3, false, ""},        {'P', 2, 3, true, "streak_0"},
      {'P', 3, 3, true, "streak_1"}, {'P', 4, 4, true, "streak_2"}, {'P', 5, 5, true, "streak_2"},
      {'r', 0, 0, false, ""},
  };
  for (const Step& s : steps) {
    // The play count runs on over the whole table, so silence shows as a count that did not move.
    const int before = mixer.playCount();
    if (s.drop == 'P') tower.onScored.Invoke(true);
    if (s.drop == 'o') tower.onScored.Invoke(false);
    if (s.drop == 'x') construction.onMiss.Invoke();
    if (s.drop == 'r') streak.Reset();
    EXPECT_EQ(streak.current(), s.current) << s.drop << s.current;
    EXPECT_EQ(streak.longest(), s.longest) << s.drop << s.current;
    EXPECT_EQ(plate.active(), s.shown) << s.drop << s.current;
    if (std::string(s.chime).empty()) {
      EXPECT_EQ(mixer.playCount(), before);
    } else {
      EXPECT_EQ(mixer.lastClipName(), s.chime);
    }
  }
  // The rebuild left the run at 0, so two perfect drops bring it to 2.
  tower.onScored.Invoke(true);
  tower.onScored.Invoke(true);
  EXPECT_EQ(label.text(),
            "\u00D7"
            "2 in a row");
}

}  // namespace
}  // namespace sky
