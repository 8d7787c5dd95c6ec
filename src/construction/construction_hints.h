#pragma once

#include <optional>

#include "guidance/first_run_hints.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/text/word.h"

namespace sky {

class HintBubble;
class UIRect;

// The construction's first-run hints, in the first construction of a city (one without a building
// yet): how to drop the block, and that it flies on with the drone, under the hanging block until the first
// drop, then one line on the lives and the progress bar, gone with the next tap. Like every first-run hint
// each is shown until it has been seen once, and only while no window covers the construction.
class ConstructionHints : public ComponentOf<ConstructionHints> {
 public:
  // The block flies on along the drone's motion after the tap: the lead is the game's one skill.
  static constexpr Word kDropText{WordId::kDropHint};
  static constexpr Word kLivesText{WordId::kLivesHint};

  Ref<HintBubble> bubble;
  // What the second hint points at.
  Ref<UIRect> lives;

  void OnFrame() override;

 private:
  // Whether a block has left the drone in this construction.
  static bool Dropped();
  bool ShowDrop();
  bool ShowLives();

  std::optional<Hint> shown_;
};

}  // namespace sky
