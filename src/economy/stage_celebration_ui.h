#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"

namespace sky {

class ProgressionManager;
class UIText;

// A stage bought is celebrated: for a few seconds a gold banner over the island names the stage
// reached and what it brought (the larger grid, the type it unlocked), and the scene plays its coin
// sound. The banner takes no tap: the island under it stays in play.
class StageCelebrationUI : public ComponentOf<StageCelebrationUI> {
 public:
  static constexpr float kSeconds = 3.0f;

  Ref<Entity> panel;  // shown exactly while the banner is
  Ref<UIText> text;
  // Building types the game has: a stage past the last type unlocks none.
  int32_t typeCount = 9;
  // Runs when the banner opens.
  NotCopied<Signal<>> onShown;

  void OnSetUp() override;
  void OnFrame() override;

  // "Stage 2!\nGrid 5×5 · type 3 unlocked", for the stage the manager stands at now.
  static std::string Describe(const ProgressionManager& progression, int32_t typeCount);
  void Show(const ProgressionManager& progression);
  void Hide();
  bool shown() const;

 private:
  NotCopied<float> left_;
  NotCopied<bool> subscribed_;
};

}  // namespace sky
