/*
 * Keeps the vibration choice in the preference store and gates pulses by it. Pulse asks the store
 * each time, so a flip counts from the very next pulse, and Refresh paints the button from the
 * same value.
 */
#include "settings/vibration_switch_ui.h"

#include "city_data/preference_keys.h"
#include "platform/core/world.h"
#include "platform/haptics/haptics.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/bind_click.h"
#include "settings/switch_look.h"

namespace sky {

// A key never written reads as the default; a stored value other than 0 means on.
bool VibrationSwitchUI::IsOn(const PreferenceStore& prefs) {
  return prefs.GetInt(PreferenceKeys::kVibration, PreferenceKeys::kDefaultVibration) != 0;
}

void VibrationSwitchUI::Pulse(World& world, int32_t milliseconds) {
  if (IsOn(world.System<StorageSystem>().prefs())) world.System<Haptics>().Vibrate(milliseconds);
}

void VibrationSwitchUI::OnSetUp() {
  // Made here, not at the first pulse: a click arrives inside the UI's input step, where the world's
  // systems must not change.
  world().System<Haptics>();
  Refresh();
  // The click is bound once even if set-up runs again; a second handler would undo the first one's
  // flip.
  if (bound_) return;
  bound_ = true;
  BindClick(button.get(), *this, &VibrationSwitchUI::Toggle);
}

void VibrationSwitchUI::Toggle() {
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  const bool on = !IsOn(prefs);
  prefs.SetInt(PreferenceKeys::kVibration, on ? 1 : 0);
  prefs.Save();
  // Must follow SetInt: Pulse reads the switch from the store again, and before the write it would
  // still find it off and give no sample.
  if (on) Pulse(world(), kSamplePulseMilliseconds);
  Refresh();
}

void VibrationSwitchUI::Refresh() {
  const bool on = IsOn(world().System<StorageSystem>().prefs());
  SwitchLook{onColor, offColor, WordId::kVibrationOnName, WordId::kVibrationOffName}.Show(button.get(),
                                                                                          label.get(), on);
}

}  // namespace sky
