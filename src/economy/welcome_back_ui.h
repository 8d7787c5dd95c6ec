#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"
#include "platform/core/utc_clock.h"

namespace sky {

class UIButton;
class UIText;

// "While you were away": when the game starts and the city earned coins while it was closed, a
// window names the time away and the coins the coin manager credited for it, until a tap closes it.
// It only shows what was credited; it credits nothing itself. Only the planning scene a game starts
// in shows it: coming back from a construction is no time away.
class WelcomeBackUI : public ComponentOf<WelcomeBackUI> {
 public:
  Ref<Entity> panel;  // open exactly while active
  Ref<UIText> timeText;
  Ref<UIText> coinsText;
  // Each of these closes the window (the dimmed screen itself is one: a tap anywhere).
  Ref<UIButton> closeButton;
  Ref<UIButton> backdropButton;
  // Runs when the window opens (the scene plays its coin sound here).
  NotCopied<Signal<>> onOpened;

  // Read before any set-up step: the stored time of the last income, before the coin manager
  // replaces it. Created with the scene, after the coin manager, so its set-up runs after the
  // coin manager's has credited the time away.
  void OnCreate() override;
  void OnSetUp() override;

  void Close();
  bool isOpen() const;
  // The coins the window shows (0 before it opened).
  int32_t coinsShown() const { return coins_; }

  // "2 h 15 min", "3 days 4 h", "12 min", "45 s".
  static std::string FormatAway(double seconds);

 private:
  void Open(double awaySeconds, int32_t coins);

  NotCopied<std::optional<UtcTime>> lastIncomeTime_;
  NotCopied<bool> gameStart_;
  NotCopied<bool> bound_;
  NotCopied<int32_t> coins_;
};

}  // namespace sky
