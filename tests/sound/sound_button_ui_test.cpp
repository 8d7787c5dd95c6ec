/*
 * Checks that the sound button, the manager's switch and the looping sources stay in step. The
 * first half uses a bare world with two small scenes, where a click goes straight to the button
 * component and each effect is read from the caption, the colour, the source and the log. The
 * second half starts the real construction scene and clicks through the game's input, to see that
 * the tap is not also taken as a drop and how long the switch lasts. The manager is a single
 * instance that outlives scene loads, so tests fetch sources and buttons again after a load.
 */
#include "sound/sound_button_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_mixer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "scenes/construction_scene.h"
#include "scenes/scene_test_game.h"
#include "scenes/sound_button_builder.h"
#include "sound/sound_manager.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The clip is 1000 samples of a constant 0.1; only its name matters to these tests, since that is
// how a played clip is recognised.
std::shared_ptr<const AudioClip> Loop(const std::string& name) {
  return std::make_shared<const AudioClip>(name, std::vector<float>(1000, 0.1f), 1000);
}

// Two scenes, each with a looping ambience and a sound button that names it; the first also makes
// the persistent manager (the second's newcomer is removed by the single-instance rule).
class SoundButtonUITest : public ::testing::Test {
 protected:
  // The scene builders capture this fixture and write to its ui member, so they can run only while
  // it lives. The frame stepped after the load lets the components do their set-up before a test
  // body looks at them.
  SoundButtonUITest() {
    world.RegisterScene("A", [this](World& w) { Build(w, "a"); });
    world.RegisterScene("B", [this](World& w) { Build(w, "b"); });
    world.LoadSceneNow("A");
    world.Step(kFrame);
  }

  // Runs once per scene load. The tag keeps the ambiences apart by name, while the manager's
  // object has the same name in both scenes. The ambience is handed to the button builder and not
  // to the manager, so the manager can learn of it only through the button.
  void Build(World& w, const std::string& tag) {
    Entity& sound = w.Create("SoundManager");
    SoundManager& manager = sound.Add<SoundManager>();
    manager.audioSource = Ref<AudioSource>(&sound.Add<AudioSource>());
    AudioSource& ambience = w.Create(tag + "_ambience").Add<AudioSource>();
    ambience.clip = Loop(tag + "_wind");
    ambience.loop = true;
    ambience.playOnEnable = true;
    Entity& canvas = UiBuilder::Canvas(w, "Canvas", 0);
    // Each build points ui at the button of the newest scene; a reference to the earlier button
    // must not be used after the next load.
    ui = &SoundButtonBuilder::Build(w, canvas.transform(), {}, {Ref<AudioSource>(&ambience)});
  }

  // The result of the lookup is dereferenced unchecked, so the scene with this tag must be the
  // loaded one.
  AudioSource& Ambience(const std::string& tag) {
    return *world.FindByName(tag + "_ambience")->Get<AudioSource>();
  }
  std::string Caption() const { return ui->label->text(); }
  Color ButtonColor() const { return ui->entity().Get<UIImage>()->color(); }

  World world;
  SoundButtonUI* ui = nullptr;
};

TEST_F(SoundButtonUITest, AClickFlipsTheSwitchAndTheButtonShowsIt) {
  SoundManager& manager = *SoundManager::Instance();
  EXPECT_EQ(Caption(), SoundButtonUI::kOnCaption.str());
  EXPECT_EQ(ButtonColor(), ui->onColor);
  ASSERT_TRUE(Ambience("a").isPlaying());

  // The capture starts after the set-up, so the two lines counted below can come only from the two
  // clicks.
  LogCapture log;
  UIButton& button = *ui->entity().Get<UIButton>();
  button.Click();
  EXPECT_FALSE(manager.isAdditionalSoundsEnabled);
  EXPECT_FALSE(Ambience("a").isPlaying());
  EXPECT_EQ(Caption(), SoundButtonUI::kOffCaption.str());
  EXPECT_EQ(ButtonColor(), ui->offColor);
  button.Click();
  EXPECT_TRUE(manager.isAdditionalSoundsEnabled);
  EXPECT_TRUE(Ambience("a").isPlaying());
  EXPECT_EQ(Caption(), SoundButtonUI::kOnCaption.str());
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "Additional sounds disabled");
  EXPECT_EQ(log.lines()[1].text, "Additional sounds enabled");
}

TEST_F(SoundButtonUITest, TheButtonFollowsASwitchSetByAnotherControl) {
  SoundManager::Instance()->SetAdditionalSoundsEnabled(false);
  // The switch is set behind the button's back, and the button gets one frame to notice it before
  // its caption and colour are read.
  world.Step(kFrame);
  EXPECT_EQ(Caption(), SoundButtonUI::kOffCaption.str());
  EXPECT_EQ(ButtonColor(), ui->offColor);
}

// The switch lives in the persistent manager; the next scene's own ambience follows it from its
// set-up, and the sources of the scene gone by leave the manager's list.
TEST_F(SoundButtonUITest, ASwitchedOffSceneStaysSilentInTheNextScene) {
  SoundManager& manager = *SoundManager::Instance();
  ui->entity().Get<UIButton>()->Click();
  world.LoadSceneNow("B");
  world.Step(kFrame);
  // Comparing addresses shows that the first manager stayed, which also keeps the reference taken
  // before the load valid.
  EXPECT_EQ(SoundManager::Instance(), &manager);
  EXPECT_FALSE(Ambience("b").enabled());
  EXPECT_FALSE(Ambience("b").isPlaying());
  EXPECT_EQ(Caption(), SoundButtonUI::kOffCaption.str());
  // One entry, not two: scene A's ambience has left the list and B's has joined it. With the entry
  // checked by address as well, a stale link cannot pass for the new one.
  ASSERT_EQ(manager.additionalAudioSources.size(), 1u);
  EXPECT_EQ(manager.additionalAudioSources[0].get(), &Ambience("b"));

  ui->entity().Get<UIButton>()->Click();
  EXPECT_TRUE(Ambience("b").isPlaying());
  // The last clip names scene B's loop, so the click started a new play of it and not of the first
  // scene's sound.
  EXPECT_EQ(world.System<AudioOutput>().lastClip(), "b_wind");
}

TEST(SoundButtonUI, WithoutAManagerTheButtonShowsOnAndAClickDoesNothing) {
  World world;
  Entity& canvas = UiBuilder::Canvas(world, "Canvas", 0);
  SoundButtonUI& ui = SoundButtonBuilder::Build(world, canvas.transform(), {});
  // The frames before and after the click run the button's set-up and update with no manager
  // present, so both have to cope with its absence.
  world.Step(kFrame);
  LogCapture log;
  ui.entity().Get<UIButton>()->Click();
  world.Step(kFrame);
  EXPECT_EQ(ui.label->text(), SoundButtonUI::kOnCaption.str());
  EXPECT_TRUE(log.lines().empty());
}

// --- the real construction scene

using testing::SceneTestGame;

// Gives null both when the scene has no drone and when the drone has no source, so a caller that
// must have the hum checks the result first.
AudioSource* DroneHum(World& world) {
  Entity* drone = world.FindByName(SceneNames::kDrone);
  return drone ? drone->Get<AudioSource>() : nullptr;
}

TEST(SoundButtonUIInConstructionScene, TheButtonSilencesTheDronesHumAndIsNoDrop) {
  SceneTestGame game(7, ConstructRequest{0, 3});
  ASSERT_TRUE(game.started());
  game.Step();
  World& world = game.world();
  const UIRect* rect = world.FindByName(SceneNames::kSoundButton)->Get<UIRect>();
  EXPECT_GE(rect->sizeBeyondAnchors.y, 150.0f);
  AudioSource* hum = DroneHum(world);
  ASSERT_NE(hum, nullptr);
  EXPECT_TRUE(hum->isPlaying());
  EXPECT_EQ(game.State()["labels"][UiBuilder::CaptionName(SceneNames::kSoundButton)],
            SoundButtonUI::kOnCaption.str());

  // Wait for the sweep, when a tap anywhere else would release the block.
  for (int i = 0; i < 600 && game.State()["construction"]["droneState"] != "MovingBetween2And3"; ++i)
    game.Step();
  // The wait above gives up after 600 steps, so it cannot hang. The capture starts after it, which
  // keeps lines logged during the wait out of the check.
  LogCapture log;
  ASSERT_TRUE(game.Click(SceneNames::kSoundButton));
  EXPECT_TRUE(log.ContainsInfo("Additional sounds disabled"));
  EXPECT_FALSE(hum->isPlaying());
  const nlohmann::json state = game.State();
  EXPECT_EQ(state["labels"][UiBuilder::CaptionName(SceneNames::kSoundButton)],
            SoundButtonUI::kOffCaption.str());
  // The block still hangs after the tap, so the button used up the click and it did not reach the
  // drop control.
  EXPECT_EQ(state["construction"]["blockHanging"], true);
  // The expected colour comes from a default SoundButtonUI, which matches only as long as the
  // scene keeps the default off colour.
  const Color off = SoundButtonUI().offColor;
  EXPECT_EQ(state["buttons"][SceneNames::kSoundButton]["color"],
            nlohmann::json({off.r, off.g, off.b, off.a}));
}

// The switch is kept across scene loads but not stored: the next start of the game begins with it on.
TEST(SoundButtonUIInConstructionScene, TheSwitchOutlivesASceneLoadButNotARestart) {
  SceneTestGame game(7, ConstructRequest{0, 3});
  ASSERT_TRUE(game.started());
  game.Step();
  // The keys are listed before the click and compared after the reload, so a preference key added
  // for the switch under whatever name would show up.
  const std::vector<std::string> keysBefore = game.world().System<StorageSystem>().prefs().Keys();
  ASSERT_TRUE(game.Click(SceneNames::kSoundButton));

  game.world().LoadSceneNow(SceneNames::kConstructionScene);
  game.Step();
  EXPECT_FALSE(SoundManager::Instance()->isAdditionalSoundsEnabled);
  EXPECT_FALSE(DroneHum(game.world())->isPlaying());
  EXPECT_EQ(game.State()["labels"][UiBuilder::CaptionName(SceneNames::kSoundButton)],
            SoundButtonUI::kOffCaption.str());
  EXPECT_EQ(game.world().System<StorageSystem>().prefs().Keys(), keysBefore);

  ASSERT_TRUE(game.game().Restart());
  game.Step();
  // The restart replaces the running game, so the manager is fetched anew and no pointer from
  // before is used.
  ASSERT_NE(SoundManager::Instance(), nullptr);
  EXPECT_TRUE(SoundManager::Instance()->isAdditionalSoundsEnabled);
}

}  // namespace
}  // namespace sky
