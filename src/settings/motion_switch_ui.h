#pragma once

#include <optional>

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

// The settings window's calm-motion switch: on while the motion is calm (ReducedMotion), whether
// the system asked for it or the player chose it. A click makes it the player's choice the other
// way, kept under "CalmMotion" in the preference store.
class MotionSwitchUI : public ComponentOf<MotionSwitchUI> {
 public:
  static constexpr Word kOnCaption{WordId::kOn};
  static constexpr Word kOffCaption{WordId::kOff};

  Ref<UIButton> button;
  Ref<UIText> label;
  Color onColor{0.27f, 0.68f, 0.35f, 1.0f};
  Color offColor{0.55f, 0.57f, 0.60f, 1.0f};

  // The player's kept choice; nullopt while never switched.
  static std::optional<bool> Choice(const PreferenceStore& prefs);
  // Hands the kept choice to the world's ReducedMotion (at each scene's start).
  static void Apply(World& world);

  void OnSetUp() override;
  void OnFrame() override { Refresh(); }

  void Toggle();
  void Refresh();

 private:
  NotCopied<bool> bound_;
};

}  // namespace sky
