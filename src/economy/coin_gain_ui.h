#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"

namespace sky {

class UIRect;
class UIText;
class World;

// The confirmation coins of a building, shown when they are paid: the construction scene hands the
// amount over (Announce) as it confirms, and the island that follows flies "+N" from the middle of the
// screen to the coin label, where it lands with the coin sound. The amount rides on an object kept
// across the scene load, taken (and removed) by the first island that starts.
class CoinGainUI : public ComponentOf<CoinGainUI> {
 public:
  static constexpr const char* kCarrierName = "PaidConfirmationCoins";
  static constexpr float kFlightSeconds = 1.1f;

  // What the carrier kept across the scene load holds.
  class Paid : public ComponentOf<Paid> {
   public:
    int32_t coins = 0;
  };

  // What flies (a plate with the label "+N" on it) and where it flies to.
  Ref<UIRect> flyer;
  Ref<UIText> label;
  Ref<UIRect> target;
  // Runs when the coins reach the label (the scene rings them in).
  NotCopied<Signal<>> onArrived;

  // Called where the coins are paid: the next island shows them (none for less than one coin).
  static void Announce(World& world, int32_t coins);

  void OnSetUp() override;
  void OnFrame() override;

  // The coins on their way (0 when none), and how far, from 0 at the start to 1 at the label.
  int32_t coins() const { return coins_; }
  float progress() const { return elapsed_ / kFlightSeconds; }
  bool flying() const { return coins_ > 0 && elapsed_ < kFlightSeconds; }

 private:
  void Place();

  NotCopied<int32_t> coins_;
  NotCopied<float> elapsed_;
};

}  // namespace sky
