#include "sound/sound_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "construction/tower_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_mixer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "scene_names/scene_names.h"
#include "scenes/art/sound_art.h"
#include "scenes/construction_scene.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint64_t kSeed = 42;

std::shared_ptr<const AudioClip> Clip(const std::string& name) {
  return std::make_shared<const AudioClip>(name, std::vector<float>(100, 0.1f), 1000);
}

// A scene with nothing but the sound manager on an object with its effects source, and two
// additional sources on objects of their own.
class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() : world(WorldConfig{kSeed}) {
    world.RegisterScene("First", [this](World& w) { Build(w, "first"); });
    world.RegisterScene("Second", [this](World& w) { Build(w, "second"); });
    world.LoadSceneNow("First");
    manager = SoundManager::Instance();
    world.Step(kFrame);
  }

  void Build(World& w, const std::string& tag) {
    Entity& object = w.Create("SoundManager");
    AudioSource& source = object.Add<AudioSource>();
    SoundManager& m = object.Add<SoundManager>();
    m.mergeSounds = {Clip(tag + "_merge_0"), Clip(tag + "_merge_1"), Clip(tag + "_merge_2")};
    m.playsound = {Clip(tag + "_touch_0"), Clip(tag + "_touch_1")};
    m.audioSource = Ref<AudioSource>(&source);
    for (int i = 0; i < 2; ++i) {
      AudioSource& extra = w.Create(tag + "_ambience_" + std::to_string(i)).Add<AudioSource>();
      m.additionalAudioSources.emplace_back(&extra);
    }
  }

  AudioSource& Effects() { return *manager->audioSource; }
  AudioSource& Additional(size_t i) { return *manager->additionalAudioSources.at(i); }
  RecordingMixer& Mixer() { return *world.System<AudioOutput>().recordingMixer(); }
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const RecordingMixer::PlayRecord& r : Mixer().history()) names.push_back(r.clip);
    return names;
  }

  World world;
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, IsTheOneInstanceAndSurvivesASceneLoad) {
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->entity().persistent());
  EXPECT_FLOAT_EQ(manager->mergeSoundVolume, 0.7f);
  EXPECT_TRUE(manager->isAdditionalSoundsEnabled);
}

// The newcomer of a later scene destroys its own object: the first manager keeps its clips and its
// switch, and its effects source (on its own object) goes on playing.
TEST_F(SoundManagerTest, ASecondManagerFromALaterSceneDestroysItsOwnObject) {
  manager->SetAdditionalSoundsEnabled(false);
  world.LoadSceneNow("Second");
  world.Step(kFrame);
  EXPECT_EQ(SoundManager::Instance(), manager);
  EXPECT_EQ(world.FindAll<SoundManager>().size(), 1u);
  EXPECT_FALSE(manager->isAdditionalSoundsEnabled);
  EXPECT_EQ(manager->mergeSounds.at(0)->name(), "first_merge_0");
  ASSERT_NE(manager->audioSource.get(), nullptr);
  manager->PlayRandomPlaySound();
  EXPECT_EQ(Mixer().lastClipName().rfind("first_touch_", 0), 0u);
  // The first scene's additional sources went with it: the links read as missing and are skipped.
  EXPECT_FALSE(manager->additionalAudioSources.at(0));
  manager->ToggleAdditionalSounds();
  EXPECT_TRUE(manager->isAdditionalSoundsEnabled);
}

// Alternating merge and touch sounds, `count` of them, in a new world of this seed.
std::vector<std::string> RandomPlays(uint64_t seed, int count) {
  World world(WorldConfig{seed});
  Entity& object = world.Create("SoundManager");
  SoundManager& manager = object.Add<SoundManager>();
  manager.mergeSounds = {Clip("merge_0"), Clip("merge_1"), Clip("merge_2")};
  manager.playsound = {Clip("touch_0"), Clip("touch_1")};
  manager.audioSource = Ref<AudioSource>(&object.Add<AudioSource>());
  world.Step(kFrame);
  std::vector<std::string> played;
  for (int i = 0; i < count; ++i) {
    if (i % 2 == 0) {
      manager.PlayRandomMergeSound();
    } else {
      manager.PlayRandomPlaySound();
    }
    played.push_back(world.System<AudioOutput>().recordingMixer()->lastClipName());
  }
  return played;
}

// Each play picks one clip of its own list at random, at the manager's volume scale times the
// source's volume: over many plays every clip is heard, none much more often than the others.
TEST_F(SoundManagerTest, RandomSoundsSpreadOverEveryClipOfTheirList) {
  Effects().SetVolume(0.5f);
  std::map<std::string, int> counts;
  for (int i = 0; i < 300; ++i) {
    const bool merge = i % 2 == 0;
    if (merge) {
      manager->PlayRandomMergeSound();
    } else {
      manager->PlayRandomPlaySound();
    }
    const std::string name = Mixer().lastClipName();
    ASSERT_EQ(name.rfind(merge ? "first_merge_" : "first_touch_", 0), 0u) << i << " " << name;
    ASSERT_FLOAT_EQ(Mixer().lastVolume(), 0.7f * 0.5f) << i;
    ++counts[name];
  }
  ASSERT_EQ(counts.size(), 5u);
  for (const auto& [name, count] : counts) EXPECT_GT(count, 30) << name;
  EXPECT_EQ(world.System<AudioOutput>().clipsPlayed(), 300);
}

// The picks come from the world's seeded generator: a game replayed with its seed hears the same
// sounds, and another seed hears others.
TEST(SoundManager, RandomSoundsRepeatWithTheSeed) {
  EXPECT_EQ(RandomPlays(kSeed, 40), RandomPlays(kSeed, 40));
  EXPECT_NE(RandomPlays(kSeed, 40), RandomPlays(kSeed + 1, 40));
}

TEST_F(SoundManagerTest, AListWithOneClipAlwaysPlaysThatClip) {
  manager->mergeSounds = {Clip("only")};
  manager->mergeSoundVolume = 0.25f;
  for (int i = 0; i < 20; ++i) manager->PlayRandomMergeSound();
  EXPECT_EQ(Played(), std::vector<std::string>(20, "only"));
  EXPECT_FLOAT_EQ(Mixer().lastVolume(), 0.25f);
}

// One-shots overlap: a new sound never stops one still playing on the same source.
TEST_F(SoundManagerTest, PlaySoundPlaysTheGivenClipAtItsVolumeOverWhatIsPlaying) {
  Effects().SetVolume(0.8f);
  manager->PlayRandomMergeSound();
  manager->PlaySound(Clip("fanfare"), 0.5f);
  EXPECT_EQ(Mixer().lastClipName(), "fanfare");
  EXPECT_FLOAT_EQ(Mixer().lastVolume(), 0.4f);
  EXPECT_EQ(Mixer().playingVoiceCount(), 2u);
}

TEST_F(SoundManagerTest, AMissingClipOrAnEmptyListPlaysNothingWithoutALogLine) {
  LogCapture log;
  manager->PlaySound(nullptr, 1.0f);
  manager->playsound.clear();
  manager->PlayRandomPlaySound();
  manager->mergeSounds = {nullptr};
  manager->PlayRandomMergeSound();
  EXPECT_EQ(world.System<AudioOutput>().clipsPlayed(), 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundManagerTest, AnAbsentOrRemovedSourcePlaysNothingWithoutALogLine) {
  LogCapture log;
  manager->audioSource.reset();
  manager->PlayRandomMergeSound();
  manager->PlayRandomPlaySound();
  manager->PlaySound(Clip("x"), 1.0f);

  Entity& speaker = world.Create("Speaker");
  manager->audioSource = Ref<AudioSource>(&speaker.Add<AudioSource>());
  world.Destroy(speaker);
  manager->PlayRandomMergeSound();  // destroyed in this frame: already silent
  world.Step(kFrame);
  manager->PlayRandomPlaySound();  // removed: the link reads as missing
  manager->PlaySound(Clip("x"), 1.0f);
  EXPECT_EQ(world.System<AudioOutput>().clipsPlayed(), 0);
  EXPECT_TRUE(log.lines().empty());
}

// From the start: off, then on, each logged, and every present additional source ends enabled;
// entries whose source is gone are skipped.
TEST_F(SoundManagerTest, TwoTogglesLogDisabledThenEnabledAndLeaveTheSourcesEnabled) {
  Entity& gone = world.Create("Gone");
  manager->additionalAudioSources.insert(manager->additionalAudioSources.begin(),
                                         Ref<AudioSource>(&gone.Add<AudioSource>()));
  manager->additionalAudioSources.emplace_back(nullptr);
  world.Destroy(gone);
  world.Step(kFrame);

  LogCapture log;
  manager->ToggleAdditionalSounds();
  EXPECT_FALSE(manager->isAdditionalSoundsEnabled);
  EXPECT_FALSE(Additional(1).enabled());
  EXPECT_FALSE(Additional(2).enabled());
  manager->ToggleAdditionalSounds();
  EXPECT_TRUE(manager->isAdditionalSoundsEnabled);
  EXPECT_TRUE(Additional(1).enabled());
  EXPECT_TRUE(Additional(2).enabled());
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "Additional sounds disabled");
  EXPECT_EQ(log.lines()[1].text, "Additional sounds enabled");
  EXPECT_EQ(log.ErrorCount(), 0);
}

// A disabled source is silent: switching off stops a looping ambience, switching on lets it start
// again when it plays on enable.
TEST_F(SoundManagerTest, TheSwitchSilencesAndWakesALoopingSource) {
  AudioSource& ambience = Additional(0);
  ambience.clip = Clip("wind");
  ambience.loop = true;
  ambience.playOnEnable = true;
  ambience.Play();
  ASSERT_TRUE(ambience.isPlaying());
  manager->ToggleAdditionalSounds();
  EXPECT_FALSE(ambience.isPlaying());
  ambience.Play();  // a disabled source plays nothing new
  EXPECT_FALSE(ambience.isPlaying());
  manager->ToggleAdditionalSounds();
  EXPECT_TRUE(ambience.isPlaying());
  EXPECT_EQ(Mixer().lastClipName(), "wind");
}

// The starting value is not applied at creation; a set applies even the value the switch has, and
// says nothing.
TEST_F(SoundManagerTest, SetAppliesTheValueItAlreadyHasSilently) {
  Additional(0).SetEnabled(false);
  world.Step(kFrame);
  EXPECT_FALSE(Additional(0).enabled());  // the scene's state stays until the first toggle or set

  LogCapture log;
  manager->SetAdditionalSoundsEnabled(true);
  EXPECT_TRUE(Additional(0).enabled());
  EXPECT_TRUE(Additional(1).enabled());
  manager->SetAdditionalSoundsEnabled(false);
  manager->SetAdditionalSoundsEnabled(false);
  EXPECT_FALSE(manager->isAdditionalSoundsEnabled);
  EXPECT_FALSE(Additional(0).enabled());
  EXPECT_FALSE(Additional(1).enabled());
  EXPECT_TRUE(log.lines().empty());
}

TEST(SoundManager, ADisabledSourceAtCreationKeepsItsStateUntilTheFirstToggle) {
  World world;
  Entity& ambience = world.Create("Ambience");
  AudioSource& source = ambience.Add<AudioSource>();
  source.SetEnabled(false);
  SoundManager& manager = world.Create("SoundManager").Add<SoundManager>();
  manager.additionalAudioSources = {Ref<AudioSource>(&source)};
  world.Step(kFrame);
  EXPECT_FALSE(source.enabled());
  manager.ToggleAdditionalSounds();  // on → off: still disabled
  manager.ToggleAdditionalSounds();  // off → on: now enabled
  EXPECT_TRUE(source.enabled());
}

// --- the real construction scene, as --construct starts it, with the recording mixer.

using testing::SceneTestGame;

int CountPrefixed(const RecordingMixer& mixer, std::string_view prefix) {
  int n = 0;
  for (const RecordingMixer::PlayRecord& r : mixer.history())
    if (r.clip.rfind(prefix, 0) == 0) ++n;
  return n;
}

TEST(SoundManagerInConstructionScene, IsPersistentWithTheArtsClipsAndKeptOnAReload) {
  SceneTestGame game(7, ConstructRequest{0, 3});
  ASSERT_TRUE(game.started());
  game.Step();
  SoundManager* manager = SoundManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->entity().persistent());
  EXPECT_EQ(manager->mergeSounds, SoundArt::MergeSounds());
  EXPECT_EQ(manager->playsound, SoundArt::TouchSounds());
  ASSERT_NE(manager->audioSource.get(), nullptr);
  EXPECT_EQ(&manager->audioSource->entity(), &manager->entity());

  game.world().LoadSceneNow(SceneNames::kConstructionScene);
  game.Step();
  EXPECT_EQ(SoundManager::Instance(), manager);
  EXPECT_EQ(game.world().FindAll<SoundManager>().size(), 1u);
  EXPECT_NE(manager->audioSource.get(), nullptr);
}

// A block pulled into line plays a merge clip at the manager's volume, once per CORRECTEDX.
TEST(SoundManagerInConstructionScene, ABlockPulledIntoLinePlaysAMergeClip) {
  SceneTestGame game(7, ConstructRequest{0, 3});
  ASSERT_TRUE(game.started());
  game.Step();
  World& world = game.world();
  TowerManager& tower = *TowerManager::Instance();
  const glm::vec3 root = tower.towerRoot->position();
  Entity& first = world.Create("Landed0");
  first.transform().SetPosition(root + glm::vec3(0.0f, 0.5f, 0.0f));
  tower.AddBlockToTower(first.transform());
  RecordingMixer& mixer = *world.System<AudioOutput>().recordingMixer();
  const int before = mixer.playCount();

  LogCapture log;
  Entity& second = world.Create("Landed1");
  second.transform().SetPosition(root + glm::vec3(0.15f, 1.5f, 0.0f));
  tower.AddBlockToTower(second.transform());
  ASSERT_TRUE(log.ContainsInfo("CORRECTEDX"));
  EXPECT_EQ(mixer.playCount(), before + 1);
  EXPECT_EQ(mixer.lastClipName().rfind("merge_", 0), 0u) << mixer.lastClipName();
  EXPECT_FLOAT_EQ(mixer.lastVolume(), SoundManager::Instance()->mergeSoundVolume);
}

// Dropped blocks through the real input: every block that landed touched the tower first and played
// a touch clip; merges match the CORRECTEDX lines; the dump shows what the output counted.
TEST(SoundManagerInConstructionScene, DroppedBlocksPlayTouchClipsAndTheDumpCountsThem) {
  SceneTestGame game(7, ConstructRequest{0, 3});
  ASSERT_TRUE(game.started());
  game.Step();
  LogCapture log;
  game.PlayToResultWindow(60);
  const nlohmann::json state = game.State();
  ASSERT_EQ(state["windows"][SceneNames::kResultWindow], true);
  const RecordingMixer& mixer = *game.world().System<AudioOutput>().recordingMixer();
  const int placed = state["construction"]["placedBlocks"].get<int>();
  ASSERT_GT(placed, 0);
  EXPECT_GE(CountPrefixed(mixer, "touch_"), placed);
  EXPECT_EQ(CountPrefixed(mixer, "merge_"), log.Count(LogLevel::Info, "CORRECTEDX"));
  for (const RecordingMixer::PlayRecord& r : mixer.history())
    EXPECT_TRUE(r.clip.rfind("touch_", 0) == 0 || r.clip.rfind("merge_", 0) == 0 || r.clip == "drone_hum" ||
                r.clip.rfind("streak_", 0) == 0 || r.clip == "music_construction")
        << r.clip;
  const AudioOutput& output = game.world().System<AudioOutput>();
  EXPECT_EQ(state["sound"]["clipsPlayed"], output.clipsPlayed());
  EXPECT_EQ(state["sound"]["lastClip"], output.lastClip());
}

}  // namespace
}  // namespace sky
