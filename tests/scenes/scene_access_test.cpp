/*
 * Plays the game frame by frame through a test harness and checks what its accessibility and away
 * handling do to it. Input goes in as key presses, clicks or direct calls on world systems, a step
 * lets the game react, and the result is read back from a JSON snapshot of the state or from live
 * transforms. One fixture starts without a construction request, and the one derived from it
 * starts with a building under construction. Anything read before the next step still shows the
 * previous frame, so the order of input, step and check matters throughout.
 */
#include "scenes/scene_access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "construction/construction_manager.h"
#include "construction/tower_manager.h"
#include "platform/access/reduced_motion.h"
#include "platform/core/away_state.h"
#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/ui_rect.h"
#include "scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;
using Key = KeyboardFocus::Key;

class SceneAccessTest : public ::testing::Test {
 protected:
  // Uses EXPECT because GoogleTest's ASSERT macros return from the function, which a constructor
  // does not allow. The single step gives the game a first frame before a test body looks at it.
  explicit SceneAccessTest(std::optional<ConstructRequest> construct = std::nullopt) : game(3, construct) {
    EXPECT_TRUE(game.started());
    game.Step();
  }

  void Press(Key key) {
    game.world().System<KeyboardFocus>().Press(key);
    game.Step();
  }
  // Tab until the focus is on a control whose id starts so; false after a round with none.
  bool TabTo(const std::string& start) {
    // The key is pressed before the id is compared, so a control that already has the focus
    // matches only if Tab comes back round to it. The limit of 40 presses ends the search when
    // nothing matches.
    for (int i = 0; i < 40; ++i) {
      Press(Key::Tab);
      if (game.world().System<KeyboardFocus>().focusedId().starts_with(start)) return true;
    }
    return false;
  }
  std::string Said() {
    // The type is checked first because get<std::string>() throws on a null value. Nothing said
    // yet therefore reads as an empty string.
    const nlohmann::json last = game.State()["access"]["lastSaid"];
    return last.is_string() ? last.get<std::string>() : std::string();
  }
  // Searches the whole announcement list for a substring, so an earlier line still counts after
  // newer ones. Said() sees only the latest.
  bool Heard(const std::string& part) {
    // Kept in a named variable because the loop below walks a reference into it.
    const nlohmann::json state = game.State();
    for (const auto& text : state["access"]["announcements"])
      if (text.get<std::string>().find(part) != std::string::npos) return true;
    return false;
  }

  SceneTestGame game;
};

class SceneAccessInConstruction : public SceneAccessTest {
 protected:
  SceneAccessInConstruction() : SceneAccessTest(ConstructRequest{0, 10}) {}

  // Both conditions must hold before a test presses Enter to drop a block.
  bool Sweeping() {
    const nlohmann::json c = game.State()["construction"];
    return c["blockHanging"] == true && c["droneState"] == "MovingBetween2And3";
  }
  float RootDegrees() {
    const Transform* root = TowerManager::Instance()->towerRoot.get();
    return glm::degrees(glm::roll(root->rotation()));
  }
};

TEST_F(SceneAccessTest, TheIslandIsPlayedWithTheKeysAloneAndSaysWhatItShows) {
  EXPECT_TRUE(Heard("Choose a building")) << "the first hint is said as it appears";
  ASSERT_TRUE(TabTo("BuildingButton_0"));
  Press(Key::Enter);
  // The type's lit cells are controls now, after the buttons.
  ASSERT_TRUE(TabTo("cell "));
  const std::string cell = game.world().System<KeyboardFocus>().focusedId();
  Press(Key::Space);
  ASSERT_EQ(game.State()["windows"]["ParametersWindow"], true) << cell;
  game.Step(2);
  EXPECT_NE(Said().find("Buttons:"), std::string::npos) << Said();
  EXPECT_NE(Said().find("Build"), std::string::npos) << Said();
  // The window covers the island: Tab stays among its own controls.
  for (int i = 0; i < 8; ++i) {
    Press(Key::Tab);
    const std::string id = game.world().System<KeyboardFocus>().focusedId();
    // Either prefix here would mean that the focus had escaped to the island behind the open
    // window.
    EXPECT_FALSE(id.starts_with("cell ") || id.starts_with("BuildingButton_")) << id;
  }
  Press(Key::Escape);
  EXPECT_EQ(game.State()["windows"]["ParametersWindow"], false);
}

TEST_F(SceneAccessInConstruction, EachDropIsSaidAndTheResultWindowSaysItsFiguresAndButtons) {
  ASSERT_TRUE(game.StepUntil([this] { return Sweeping(); }, 10));
  game.Step(60);
  Press(Key::Enter);
  ASSERT_TRUE(game.StepUntil([this] { return Heard("Block 1 of 10. 3 lives left."); }, 5));

  // Raises the miss directly instead of timing a bad drop, which makes the fall from 3 lives to 2
  // certain.
  ConstructionManager::Instance()->OnMiss();
  game.Step();
  EXPECT_TRUE(Heard("Miss! 2 lives left.")) << Said();

  ASSERT_TRUE(game.PlayToResultWindow(120));
  game.Step(2);
  const nlohmann::json labels = game.State()["labels"];
  // The expected figures come from the labels on screen, so the test holds whatever score the run
  // ended with.
  for (const char* figure : {"ResultQualityText", "ResultPopulationText", "ResultProfitText"})
    EXPECT_NE(Said().find(labels[figure].get<std::string>()), std::string::npos) << figure << ": " << Said();
  EXPECT_NE(Said().find("Buttons: Confirm"), std::string::npos) << Said();
}

TEST_F(SceneAccessInConstruction, CalmMotionKeepsTheCameraStillAndDrawsASmallerSwayOverTheSamePhysics) {
  // A few blocks on the plinth, so the tower has something to sway.
  for (int block = 0; block < 3; ++block) {
    ASSERT_TRUE(game.StepUntil([this] { return Sweeping(); }, 10));
    game.Step(60);
    Press(Key::Enter);
  }
  game.Step(60);
  // Calm motion has to be on before the miss, since the next check is that this miss leaves the
  // camera still.
  game.world().System<ReducedMotion>().SetChoice(true);
  ConstructionManager::Instance()->OnMiss();
  game.Step();
  EXPECT_EQ(game.State()["feedback"]["cameraShaking"], false);

  // What the physics feels, read inside the frame, and what is drawn, read after it.
  struct Probe : ComponentOf<Probe> {
    void OnFrame() override {
      degrees = glm::degrees(glm::roll(TowerManager::Instance()->towerRoot->rotation()));
    }
    float degrees = 0.0f;
  };
  Probe& probe = game.world().Create("SwayProbe").Add<Probe>();
  TowerManager& tower = *TowerManager::Instance();
  float largest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    game.Step();
    // With an amplitude of 2 and a sine of 0.5, full is 1 degree: the probe must read 1 and the
    // drawn root 1 times kCalmSway, each within 0.001.
    const float full = tower.shakeAmplitude() * std::sin(tower.shakeTimer());
    EXPECT_NEAR(probe.degrees, full, 1e-3f) << "the physics sways in full";
    EXPECT_NEAR(RootDegrees(), full * ReducedMotion::kCalmSway, 1e-3f) << "the picture sways less";
    largest = std::max(largest, std::abs(full));
  }
  // Without this, a tower that never moved would pass the loop, as zero matches zero at both
  // scales.
  EXPECT_GT(largest, 0.1f) << "the tower swayed at all";
  game.world().System<ReducedMotion>().SetChoice(false);
  game.Step();
  EXPECT_NEAR(RootDegrees(), tower.shakeAmplitude() * std::sin(tower.shakeTimer()), 1e-3f);
}

TEST_F(SceneAccessInConstruction, CalmMotionStillsTheHintsHand) {
  // The hint follows the moving block, so the bob is the hand's offset from its card.
  auto handAt = [this] {
    return game.world().FindByName("HintHand")->Get<UIRect>()->offsetFromAnchors -
           game.world().FindByName("HintCard")->Get<UIRect>()->offsetFromAnchors;
  };
  ASSERT_EQ(game.State()["hints"]["shown"], "Drop");
  game.world().System<ReducedMotion>().SetChoice(true);
  game.Step();
  // Taken a frame after the choice is set, and used as the rest position by both loops.
  const glm::vec2 still = handAt();
  for (int i = 0; i < 20; ++i) {
    game.Step();
    EXPECT_NEAR(handAt().y, still.y, 1e-3f);
  }
  game.world().System<ReducedMotion>().SetChoice(false);
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    game.Step();
    // Latches once the hand is more than 1 unit from rest, because a bob may be back near its
    // start on the last frame.
    moved = moved || std::abs(handAt().y - still.y) > 1.0f;
  }
  EXPECT_TRUE(moved) << "full motion bobs";
}

TEST_F(SceneAccessInConstruction, OutOfSightTheConstructionWaitsSilentAndGoesOnWhenBack) {
  ASSERT_TRUE(game.StepUntil([this] { return Sweeping(); }, 10));
  AwayState& away = game.world().System<AwayState>();
  away.Set(AwayState::Reason::PageHidden, true);
  // Taken with no step after the page is hidden, so the silence must already be in effect and the
  // drone has had no frame in which to move.
  const nlohmann::json before = game.State();
  EXPECT_EQ(before["sound"]["silenced"], true);
  game.Step(120);
  const nlohmann::json held = game.State();
  EXPECT_EQ(held["construction"]["dronePosition"], before["construction"]["dronePosition"]);
  EXPECT_EQ(held["prefs"], before["prefs"]) << "no play time counted";
  away.Set(AwayState::Reason::PageHidden, false);
  game.Step(30);
  EXPECT_NE(game.State()["construction"]["dronePosition"], before["construction"]["dronePosition"]);
  EXPECT_EQ(game.State()["sound"]["silenced"], false);
}

TEST_F(SceneAccessInConstruction, AFullScreenAdvertisementSilencesTheGameButDoesNotHoldIt) {
  ASSERT_TRUE(game.PlayToResultWindow(120));
  ASSERT_TRUE(game.Click("ResultRebuildButton"));
  // The overlay is a string while an advertisement is up and null otherwise, so the test waits on
  // its type.
  ASSERT_TRUE(game.StepUntil([this] { return game.State()["ads"]["overlay"].is_string(); }, 5));
  nlohmann::json s = game.State();
  EXPECT_EQ(s["sound"]["silenced"], true);
  // Tells this silence apart from that of a hidden page, which would also hold the game.
  EXPECT_EQ(s["access"]["hidden"], false);
  // The watch time runs on under the silence: the game is covered, not held.
  const nlohmann::json counting = s["labels"]["AdOverlayText"];
  game.StepSeconds(6);
  EXPECT_NE(game.State()["labels"]["AdOverlayText"], counting);
  Press(Key::Escape);
  ASSERT_TRUE(game.StepUntil([this] { return game.State()["ads"]["overlay"].is_null(); }, 2));
  EXPECT_EQ(game.State()["sound"]["silenced"], false);
}

}  // namespace
}  // namespace sky
