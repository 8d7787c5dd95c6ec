/*
 * Starts the whole game with a seed, drives it by clicks, scene loads and stepped seconds, and
 * checks the music through the state dump. Music() turns each dump into a track name and a voice
 * volume, so the expectations are about what the mixer plays, while the singletons and the
 * preference store are read for the settings behind it. Volume changes are given time to finish by
 * stepping seconds before an exact level is expected.
 */
#include "sound/music_player.h"

#include <gtest/gtest.h>

#include <string>

#include "city_data/preference_keys.h"
#include "platform/audio/audio_output.h"
#include "platform/core/away_state.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/ui_slider.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"
#include "scenes/settings_window_builder.h"
#include "sound/sound_manager.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// The music as the dump shows it: its track, and the volume the mixer plays it at.
struct Heard {
  std::string track;
  float volume = -1.0f;
};
// A track that is not a string in the dump gives an empty name. The volume stays at -1 when no
// playing voice carries the track's clip, so a missing voice can be told from one playing at 0.
Heard Music(SceneTestGame& game) {
  const nlohmann::json sound = game.State()["sound"];
  Heard heard;
  if (sound["music"]["track"].is_string()) heard.track = sound["music"]["track"];
  for (const nlohmann::json& voice : sound["playing"])
    if (voice["clip"] == heard.track) heard.volume = voice["volume"].get<float>();
  return heard;
}

TEST(MusicPlayer, TheIslandLoopsItsCalmTrackAndStepsBackWhileAWindowIsOpen) {
  SceneTestGame game(3);
  ASSERT_TRUE(game.started());
  game.StepSeconds(2.0);
  Heard heard = Music(game);
  EXPECT_EQ(heard.track, "music_island");
  EXPECT_FLOAT_EQ(heard.volume, PreferenceKeys::kDefaultMusicVolume);

  ASSERT_TRUE(game.Click(SceneNames::kSettingsButton));
  game.StepSeconds(2.0);
  const MusicPlayer& music = *MusicPlayer::Instance();
  // The expected level is the product of the two factors, and a ramp may end a little off it,
  // hence the tolerance of 0.001.
  EXPECT_NEAR(Music(game).volume, music.volume * music.windowLevel, 0.001f);
  ASSERT_TRUE(game.Click(SceneNames::kSettingsCloseButton));
  game.StepSeconds(2.0);
  EXPECT_NEAR(Music(game).volume, music.volume, 0.001f);

  // The sound button silences the music with the other sounds.
  SoundManager::Instance()->ToggleAdditionalSounds();
  game.StepSeconds(2.0);
  // Zero, not Music()'s -1, means that the voice is still in the mixer and has only lost its
  // volume.
  EXPECT_FLOAT_EQ(Music(game).volume, 0.0f);
}

TEST(MusicPlayer, AConstructionFadesTheIslandOutAndPlaysItsLivelierTrack) {
  SceneTestGame game(4, ConstructRequest{0, 8});
  ASSERT_TRUE(game.started());
  game.StepSeconds(2.0);
  EXPECT_EQ(Music(game).track, "music_construction");
  game.world().LoadScene("PlanningScene");
  // Three frames are few enough to catch the old track on its way down; the three seconds stepped
  // later cover the rest of its fade and the new track's rise.
  game.Step(3);
  // The old track fades out before the new one starts.
  EXPECT_EQ(Music(game).track, "music_construction");
  EXPECT_LT(Music(game).volume, PreferenceKeys::kDefaultMusicVolume);
  game.StepSeconds(3.0);
  EXPECT_EQ(Music(game).track, "music_island");
  EXPECT_FLOAT_EQ(Music(game).volume, PreferenceKeys::kDefaultMusicVolume);
}

TEST(MusicPlayer, TheSettingsVolumesAreHeardAtOnceAndKeptWhenTheWindowCloses) {
  SceneTestGame game(5);
  ASSERT_TRUE(game.started());
  game.StepSeconds(0.5);
  ASSERT_TRUE(game.Click(SceneNames::kSettingsButton));
  ASSERT_EQ(game.State()["windows"][SceneNames::kSettingsWindow], true);
  World& world = game.world();
  world.FindByName(SettingsWindowBuilder::kMusicName)->Get<UISlider>()->SetValue(0.2f);
  world.FindByName(SettingsWindowBuilder::kEffectsName)->Get<UISlider>()->SetValue(0.5f);
  // No frame is stepped after SetValue, so the sliders must reach the players within the call
  // itself.
  EXPECT_FLOAT_EQ(MusicPlayer::Instance()->volume, 0.2f);
  EXPECT_FLOAT_EQ(SoundManager::Instance()->effectsVolume, 0.5f);
  EXPECT_FLOAT_EQ(SoundManager::Instance()->audioSource->mixLevel(), 0.5f);
  PreferenceStore& prefs = world.System<StorageSystem>().prefs();
  // Moving a slider changes only the live volume; the key appears in the store once the close
  // button is clicked.
  EXPECT_FALSE(prefs.HasKey(PreferenceKeys::kMusicVolume));
  ASSERT_TRUE(game.Click(SceneNames::kSettingsCloseButton));
  // The fallback of -1 lies outside the slider values used here, so a key that was not written
  // fails the check.
  EXPECT_FLOAT_EQ(prefs.GetFloat(PreferenceKeys::kMusicVolume, -1.0f), 0.2f);
  EXPECT_FLOAT_EQ(prefs.GetFloat(PreferenceKeys::kEffectsVolume, -1.0f), 0.5f);

  // The next start plays at the kept volumes.
  ASSERT_TRUE(game.game().Restart());
  game.StepSeconds(2.0);
  EXPECT_FLOAT_EQ(Music(game).volume, 0.2f);
  EXPECT_FLOAT_EQ(SoundManager::Instance()->effectsVolume, 0.5f);
}

TEST(MusicPlayer, IsSilencedWithEverySoundBehindAnAdAndBackAtItsLevelAfter) {
  SceneTestGame game(6);
  ASSERT_TRUE(game.started());
  game.StepSeconds(2.0);
  AwayState& away = game.world().System<AwayState>();
  away.Set(AwayState::Reason::FullScreenAd, true);
  game.Step();
  // The mixer is silenced as a whole; the loop plays on unheard, so it comes back where it was.
  EXPECT_TRUE(game.State()["sound"]["silenced"]);
  EXPECT_EQ(Music(game).track, "music_island");
  away.Set(AwayState::Reason::FullScreenAd, false);
  game.Step();
  // One frame after the ad ends the full level is expected, so the return involves no fade.
  EXPECT_FLOAT_EQ(Music(game).volume, PreferenceKeys::kDefaultMusicVolume);
}

}  // namespace
}  // namespace sky
