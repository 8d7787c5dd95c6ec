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
class World;

// The settings window's vibration switch: a click flips the player's choice, kept under "Vibration"
// in the preference store, and the button shows it (caption and colour). Switching it on gives one
// short pulse, so the player feels what was switched on.
class VibrationSwitchUI : public ComponentOf<VibrationSwitchUI> {
 public:
  static constexpr Word kOnCaption{WordId::kOn};
  static constexpr Word kOffCaption{WordId::kOff};
  static constexpr int32_t kSamplePulseMilliseconds = 40;

  Ref<UIButton> button;
  Ref<UIText> label;
  Color onColor{0.27f, 0.68f, 0.35f, 1.0f};
  Color offColor{0.55f, 0.57f, 0.60f, 1.0f};

  // The player's choice (on while never switched).
  static bool IsOn(const PreferenceStore& prefs);
  // A pulse of that length, when the player's switch is on.
  static void Pulse(World& world, int32_t milliseconds);

  void OnSetUp() override;
  void OnFrame() override { Refresh(); }

  void Toggle();
  void Refresh();

 private:
  NotCopied<bool> bound_;
};

}  // namespace sky
