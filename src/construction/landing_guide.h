#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/render/color.h"

namespace sky {

class BlockDropController;
class MeshDrawer;

// The landing guide: a faint ghost of the block on top of the tower where the hanging block would
// land if it were dropped now, worked out from the very throw and gravity the drop gives it. It teaches the
// lead of the drop: the block flies on along the drone's motion, so the tap comes before the block
// is over the tower. Gold where the drop would be pulled into line (perfect), white where it would
// land, red where it would be lost. It shows in the player's first constructions (each construction
// that begins is counted under "ConstructionsPlayed"), afterwards while the settings switch is on,
// and only while a drop would count.
class LandingGuide : public ComponentOf<LandingGuide> {
 public:
  // What the marker stands on while nothing is built: the plinth, whose top is the tower root's
  // height, and which reaches this far to each side of the root.
  float plinthReach = 1.8f;
  // The marker: an object with a mesh of one unit standing on its origin, scaled to the block's size.
  Ref<Entity> marker;
  Ref<BlockDropController> dropper;
  Color perfectColor{1.0f, 0.84f, 0.25f, 0.6f};
  Color landColor{1.0f, 1.0f, 1.0f, 0.6f};
  Color missColor{1.0f, 0.35f, 0.32f, 0.55f};

  void OnSetUp() override;
  void OnFrame() override;

  // Whether this construction shows the guide (the first ones, or the switch).
  bool enabled() const;
  // Where the hanging block would touch the tower if dropped now (its transform's position at the
  // touch) and when, or nullopt while no drop would count.
  struct Prediction {
    glm::vec3 point{0.0f};
    float seconds = 0.0f;
  };
  std::optional<Prediction> Predict() const;

  enum class Outcome { None, Perfect, Land, Miss };
  // What a drop now would come to, as the marker shows it.
  Outcome outcome() const { return outcome_; }

 private:
  void Place(glm::vec3 point, Outcome outcome, glm::vec3 size);

  NotCopied<int32_t> playedBefore_;
  NotCopied<Outcome> outcome_;
};

}  // namespace sky
