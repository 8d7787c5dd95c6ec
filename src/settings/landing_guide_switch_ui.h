#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/render/color.h"
#include "platform/text/word.h"

namespace sky {

class PreferenceStore;
class UIButton;
class UIText;

// The settings window's landing guide switch: the guide (a faint marker where the hanging block
// would land if dropped now) shows in a player's first constructions by itself; afterwards only
// while this switch is on. A click flips the choice, kept under "LandingGuide" (off by default), and
// the button shows it.
class LandingGuideSwitchUI : public ComponentOf<LandingGuideSwitchUI> {
 public:
  static constexpr Word kOnCaption{WordId::kOn};
  static constexpr Word kOffCaption{WordId::kOff};
  // The constructions that show the guide whatever the switch says.
  static constexpr int32_t kGuidedConstructions = 3;

  Ref<UIButton> button;
  Ref<UIText> label;
  Color onColor{0.27f, 0.68f, 0.35f, 1.0f};
  Color offColor{0.55f, 0.57f, 0.60f, 1.0f};

  // The player's choice.
  static bool IsOn(const PreferenceStore& prefs);
  // Whether a construction shows the guide, `playedBefore` constructions into the player's game.
  static bool Shows(const PreferenceStore& prefs, int32_t playedBefore);

  void OnSetUp() override;
  void OnFrame() override { Refresh(); }

  void Toggle();
  void Refresh();

 private:
  NotCopied<bool> bound_;
};

}  // namespace sky
