#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace sky {

class World;

// The built-in player of --autoplay N: plays N constructions through the same pointer input a
// person uses (a press over no UI element drops the block, a press and release on a button clicks
// it), and reads only what a person sees: the hanging block and which way it moves, whether the
// drone is sweeping, where the top of the tower is and how it sways, and which window is open. It
// knows the game's rules a player learns: the throw along the drone's motion and the fall.
//
// Each frame (before it runs) it either presses, releases the press of the frame before, or waits:
// - construction scene, drone sweeping with a block: it predicts where the block would land if let go
//   now and where the swaying top of the tower will be then, and taps at the frame where the two meet
//   best (any landing on the tower will do after kPatienceSeconds of sweeping);
// - result window open: one more construction finished; it clicks "ResultConfirmButton", the last
//   time too, and stops once that has brought the planning scene back (so N constructions leave N
//   buildings in the city); with no block standing, when the confirm waits, it rebuilds (or, with
//   no ad to be had, goes on playing);
// - planning scene: it plans the next building as a person does. It tries the unlocked building
//   types from the highest down: a click on a type's button lights the cells that type may stand on;
//   it taps the lit cell nearest the middle of the screen that it can reach (none lit, or none
//   reachable: a second click drops the type and it tries the next one). It confirms the parameters
//   window with the block count it proposes, and takes the credit when the window offers one. Other
//   windows it closes. Once a visit, before it plans, it opens the stage window and buys the next
//   stage when the window's confirm button is live. With no type left to build anywhere (the island
//   is full and the next stage not paid for) it demolishes the building that earns least, taking a
//   credit for the fee when short, and builds again; with no building to demolish it stops.
// A full-screen advertisement is closed as soon as its close button can be pressed, in any scene.
// It also stops, with an error line, when one construction runs longer than kMaxConstructionSeconds,
// one visit of the planning scene longer than kMaxPlanningSeconds, or a result's confirm button
// cannot be pressed for kMaxResultSeconds.
class Autoplay {
 public:
  // How close predicted landing and tower top must come for a tap (pulled into line below 0.2).
  static constexpr float kAim = 0.06f;
  static constexpr double kPatienceSeconds = 15.0;
  static constexpr float kLooseAim = 0.9f;
  // The drone measures its direction over its last 0.1 s: after a turn, the throw follows the new
  // direction only once it has held for two of those samples.
  static constexpr int kSteadyFrames = 14;
  static constexpr double kMaxConstructionSeconds = 900.0;
  static constexpr double kMaxPlanningSeconds = 120.0;
  static constexpr double kMaxResultSeconds = 30.0;
  static constexpr int kTypeButtons = 9;

  explicit Autoplay(int32_t constructions) : constructions_(constructions) {}
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;
  virtual ~Autoplay() = default;

  int32_t constructions() const { return constructions_; }
  // Result windows reached so far.
  int32_t finished() const { return finished_; }

  // Called before every frame: sets this frame's pointer through InputOf(world). False once the player
  // has nothing more to play; the run then goes on without it.
  virtual bool BeforeFrame(World& world);

 private:
  struct Top {
    float x = 0.0f;
    float surface = 0.0f;
    size_t blocks = 0;
  };

  bool Construction(World& world);
  bool Planning(World& world);
  // Taps the lit cell nearest the screen's middle that a press reaches; false when there is none.
  bool TapLitCell(World& world);
  bool ChooseType(World& world);
  // Buys the next stage when the stage window says the balance pays for it; true when it acted.
  bool Stage(World& world);
  // Taps the building that earns least, to demolish it; false when there is none to tap.
  bool Demolish(World& world);
  // Goes through the demolition of the tapped building; true while it is under way.
  bool Demolishing(World& world);
  bool Finished(World& world);
  bool ShouldDrop(World& world);
  // The tower's top as a person sees it: the last landed block, else the plinth under the root.
  static std::optional<Top> SeeTop();
  bool Click(World& world, std::string_view name);
  static bool Interactable(World& world, std::string_view name);
  static std::optional<glm::vec2> FreePoint(World& world);
  void Press(World& world, glm::vec2 point);
  void ForgetSweep();
  bool Stop(std::string_view why);

  int32_t constructions_;
  int32_t finished_ = 0;
  bool releaseNext_ = false;
  bool resultSeen_ = false;
  std::string scene_;
  double constructionSeconds_ = 0.0;
  double planningSeconds_ = 0.0;
  double resultSeconds_ = 0.0;
  // Building types found without a cell to build on during this visit of the planning scene.
  std::set<int32_t> triedTypes_;
  bool stageLooked_ = false;
  bool demolishing_ = false;
  size_t recordsBeforeDemolition_ = 0;
  // What the player has watched during this sweep.
  double sweepSeconds_ = 0.0;
  bool seenBlock_ = false;
  float blockX_ = 0.0f;
  int direction_ = 0;
  int steadyFrames_ = 0;
  size_t topBlocks_ = 0;
  int topSamples_ = 0;
  float topX_ = 0.0f;
  float topVelocity_ = 0.0f;
  float topAcceleration_ = 0.0f;
  bool seenError_ = false;
  float lastError_ = 0.0f;
};

}  // namespace sky
