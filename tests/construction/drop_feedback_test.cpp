#include "construction/drop_feedback.h"

#include <gtest/gtest.h>

#include "city_data/preference_keys.h"
#include "construction/construction_test_scene.h"
#include "construction_view/camera_shake.h"
#include "platform/haptics/haptics.h"
#include "platform/haptics/recording_vibrator.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"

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
