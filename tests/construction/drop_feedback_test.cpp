#include "construction/drop_feedback.h"

#include <gtest/gtest.h>

#include "city_data/preference_keys.h"
#include "construction/construction_test_scene.h"
#include "construction_view/camera_shake.h"
#include "platform/haptics/haptics.h"
#include "platform/haptics/recording_vibrator.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::ConstructionTestScene;

// The small construction scene with the feedback wired as the real scene wires it: a flash, a word
// on its plate, and a shake of the scene's camera. No sway, so landings stay where the test puts them.
struct FeedbackScene : ConstructionTestScene {
  FeedbackScene() {
    tower->shakeFrequency = 0.0f;
    Transform& root = canvas->transform();
    flash = &AddRect(root, SceneNames::kDropFlash).Add<UIImage>();
    flash->takesPointer = false;
    plate = &AddRect(root, SceneNames::kDropWordPlate);
    word = &world().Create(SceneNames::kDropWordText, &plate->transform()).Add<UIText>();
    shake = &camera->entity().Add<CameraShake>();
    shake->camera = Ref<Camera>(camera);
    feedback = &world().Create("DropFeedback").Add<DropFeedback>();
    feedback->flash = Ref<UIImage>(flash);
    feedback->word = Ref<UIText>(word);
    feedback->plate = Ref<Entity>(plate);
    feedback->shake = Ref<CameraShake>(shake);
    Step();
  }
  Entity& AddRect(Transform& parent, const std::string& name) {
    Entity& e = world().Create(name, &parent);
    e.Add<UIRect>();
    return e;
  }
  void Land(glm::vec3 position) {
    Entity& block = MiddleBlockAt(position);
    block.Get<RigidBody>()->SetKinematic(true);
    tower->AddBlockToTower(block.transform());
    tower->EvaluateBlockPlacement(block.transform());
  }
  RecordingVibrator& vibrator() { return *world().System<Haptics>().recordingVibrator(); }

  UIImage* flash = nullptr;
  Entity* plate = nullptr;
  UIText* word = nullptr;
  CameraShake* shake = nullptr;
  DropFeedback* feedback = nullptr;
};

TEST(DropFeedback, APerfectDropShowsItsWordAndFlashAndGivesAShortPulse) {
  FeedbackScene scene;
  EXPECT_FALSE(scene.plate->active()) << "nothing shows before a drop";
  scene.Land({0.0f, 0.5f, 0.0f});
  scene.Land({0.9f, 1.5f, 0.0f});
  EXPECT_EQ(scene.feedback->lastKind(), DropFeedback::Kind::None) << "an ordinary landing says nothing";
  scene.Land({0.85f, 2.5f, 0.0f});  // within the pull of the block below

  EXPECT_EQ(scene.feedback->lastKind(), DropFeedback::Kind::Perfect);
  EXPECT_TRUE(scene.plate->active());
  EXPECT_EQ(scene.word->text(), DropFeedback::kPerfectText);
  EXPECT_TRUE(scene.flash->entity().active());
  EXPECT_GT(scene.flash->color().a, 0.0f);
  EXPECT_EQ(scene.vibrator().history().back(), DropFeedback::kPerfectPulseMilliseconds);
  EXPECT_FALSE(scene.shake->shaking()) << "only a miss knocks the camera";

  scene.StepSeconds(scene.feedback->seconds + 0.05);
  EXPECT_FALSE(scene.plate->active());
  EXPECT_FALSE(scene.flash->entity().active());
  EXPECT_FALSE(scene.feedback->showing());
}

TEST(DropFeedback, AMissShowsItsWordShakesTheCameraAndGivesALongerPulse) {
  FeedbackScene scene;
  scene.manager->OnMiss();
  EXPECT_EQ(scene.feedback->lastKind(), DropFeedback::Kind::Miss);
  EXPECT_EQ(scene.word->text(), DropFeedback::kMissText);
  EXPECT_TRUE(scene.shake->shaking());
  EXPECT_EQ(scene.vibrator().pulseCount(), 1);
  EXPECT_EQ(scene.vibrator().history().back(), DropFeedback::kMissPulseMilliseconds);
  EXPECT_GT(DropFeedback::kMissPulseMilliseconds, DropFeedback::kPerfectPulseMilliseconds);
  // The flash goes first; the word stays readable a while longer.
  scene.StepSeconds(scene.feedback->seconds * 0.5);
  EXPECT_FALSE(scene.flash->entity().active());
  EXPECT_TRUE(scene.plate->active());
}

TEST(DropFeedback, TheVibrationSwitchOffSilencesThePulsesButNotTheWords) {
  FeedbackScene scene;
  scene.prefs().SetInt(PreferenceKeys::kVibration, 0);
  scene.manager->OnMiss();
  EXPECT_EQ(scene.word->text(), DropFeedback::kMissText);
  EXPECT_EQ(scene.vibrator().pulseCount(), 0);
  scene.prefs().SetInt(PreferenceKeys::kVibration, 1);
  scene.manager->OnMiss();
  EXPECT_EQ(scene.vibrator().pulseCount(), 1);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// In the real scene, on a tall and on a wide screen: while a word shows, its plate stands clear of
// the drone and of the block under it, however high the tower has grown.
TEST(DropFeedback, TheWordNeverCoversTheDrone) {
  for (const glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(1688, 780)}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    testing::SceneTestGame game(33, ConstructRequest{0, 12});
    game.world().SetScreenSize(screen);
    game.Step();
    const Camera* camera = Camera::Main(game.world());
    const Entity* drone = game.world().FindByName(SceneNames::kDrone);
    ASSERT_TRUE(camera && drone);
    DropFeedback& feedback = *game.world().FindFirst<DropFeedback>();
    int checked = 0;
    for (int drop = 0; drop < 6; ++drop) {
      ASSERT_TRUE(game.StepUntil(
          [&] { return game.State()["construction"]["droneState"] == "MovingBetween2And3"; }, 20.0));
      game.StepSeconds(0.7);
      game.Tap(screen * 0.5f);
      game.StepSeconds(1.2);
      (drop % 2 == 0) ? feedback.ShowPerfect() : feedback.ShowMiss();
      for (int frame = 0; frame < 40; frame += 8, game.Step(8)) {
        const Rect plate = game.world().FindByName(SceneNames::kDropWordPlate)->Get<UIRect>()->ScreenRect();
        const glm::vec3 d = camera->ScreenPointOf(drone->transform().position());
        // The drone's body and the block under it, a little wider than they are.
        const glm::vec3 below = camera->ScreenPointOf(drone->transform().position() - glm::vec3(0, 2.2f, 0));
        EXPECT_FALSE(
            plate.Contains(glm::vec2(d)) || plate.Contains(glm::vec2(below)) ||
            (plate.max().y > below.y && plate.min.y < d.y && plate.min.x < d.x && plate.max().x > d.x))
            << "drop " << drop;
        ++checked;
      }
    }
    EXPECT_GE(checked, 20);
  }
}

}  // namespace
}  // namespace sky
