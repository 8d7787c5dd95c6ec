/*
 * Carries the calm-motion choice between the preference store and the world's ReducedMotion. Apply
 * copies the kept choice over, Toggle writes both, and Refresh paints from ReducedMotion alone, so
 * the button shows the motion in effect.
 */
#include "settings/motion_switch_ui.h"

#include "city_data/preference_keys.h"
#include "platform/access/reduced_motion.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/bind_click.h"
#include "settings/switch_look.h"

namespace sky {

std::optional<bool> MotionSwitchUI::Choice(const PreferenceStore& prefs) {
  // A missing key must stay apart from a stored 0: the first means no choice, the second is the
  // player's choice of full motion.
  if (!prefs.HasKey(PreferenceKeys::kCalmMotion)) return std::nullopt;
  return prefs.GetInt(PreferenceKeys::kCalmMotion, 0) != 0;
}

void MotionSwitchUI::Apply(World& world) {
  world.System<ReducedMotion>().SetChoice(Choice(world.System<StorageSystem>().prefs()));
}

void MotionSwitchUI::OnSetUp() {
  // Comes before Refresh, so that the first paint already counts the kept choice.
  Apply(world());
  Refresh();
  if (bound_) return;
  bound_ = true;
  BindClick(button.get(), *this, &MotionSwitchUI::Toggle);
}

void MotionSwitchUI::Toggle() {
  ReducedMotion& motion = world().System<ReducedMotion>();
  // Flips what is in effect, not what is stored: if the system asks for calm and nothing is kept,
  // the first click stores 0.
  const bool calm = !motion.calm();
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  prefs.SetInt(PreferenceKeys::kCalmMotion, calm ? 1 : 0);
  prefs.Save();
  motion.SetChoice(calm);
  Refresh();
}

void MotionSwitchUI::Refresh() {
  const bool calm = ReducedMotion::IsCalm(world());
  SwitchLook{onColor, offColor, WordId::kCalmMotionOnName, WordId::kCalmMotionOffName}.Show(
      button.get(), label.get(), calm);
}

}  // namespace sky
