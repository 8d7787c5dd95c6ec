#pragma once

#include <optional>

#include "platform/core/world.h"
#include "platform/core/world_system.h"

namespace sky {

// Whether the game keeps its motion calm: world.System<ReducedMotion>(). The system's own wish
// (the browser's prefers-reduced-motion, set by the backend) holds until the player chooses in the
// settings; the player's choice, kept, holds from then on. What moves only to be seen reads it: the
// camera's shake, the drop's flash, the hint's bob, the tower's sway as drawn (never the sway of its
// physics) and the backdrop's parallax.
class ReducedMotion : public WorldSystem {
 public:
  // How far the calm drawn sway goes, as a share of the full one.
  static constexpr float kCalmSway = 0.25f;
  // How strong the calm drop flash is, as a share of the full one (it also holds still).
  static constexpr float kCalmFlash = 0.35f;

  explicit ReducedMotion(World& world) : WorldSystem(world) {}

  void SetSystemWish(bool calm) { systemWish_ = calm; }
  bool systemWish() const { return systemWish_; }
  // The player's choice; nullopt follows the system.
  void SetChoice(std::optional<bool> calm) { choice_ = calm; }
  std::optional<bool> choice() const { return choice_; }

  bool calm() const { return choice_.value_or(systemWish_); }
  // Whether a world's motion is calm; a world that never made the system moves fully. It makes no
  // system, so it may be asked inside the physics step.
  static bool IsCalm(const World& world);
  // `full` when the motion is full, `full` times `calmShare` when it is calm.
  float Scaled(float full, float calmShare) const { return calm() ? full * calmShare : full; }

 private:
  bool systemWish_ = false;
  std::optional<bool> choice_;
};

inline bool ReducedMotion::IsCalm(const World& world) {
  const ReducedMotion* motion = world.FindSystem<ReducedMotion>();
  return motion && motion->calm();
}

}  // namespace sky
