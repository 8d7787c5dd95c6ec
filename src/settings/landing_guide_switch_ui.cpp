/*
 * Flips a stored 0-or-1 preference and paints a button from it. The store holds the only copy of
 * the choice: Toggle writes it, and Refresh reads it back at set-up, after a click and on each
 * frame.
 */
#include "settings/landing_guide_switch_ui.h"

#include "city_data/preference_keys.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/bind_click.h"
#include "settings/switch_look.h"

namespace sky {

bool LandingGuideSwitchUI::IsOn(const PreferenceStore& prefs) {
  return prefs.GetInt(PreferenceKeys::kLandingGuide, PreferenceKeys::kDefaultLandingGuide) != 0;
}

bool LandingGuideSwitchUI::Shows(const PreferenceStore& prefs, int32_t playedBefore) {
  // With the limit at 3, a playedBefore of 0, 1 or 2 shows the guide even when switched off; from
  // 3 on the stored choice decides.
  return playedBefore < kGuidedConstructions || IsOn(prefs);
}

void LandingGuideSwitchUI::OnSetUp() {
  Refresh();
  // Set-up may repaint again, but the click is bound once: two handlers would flip the choice
  // twice and leave it unchanged.
  if (bound_) return;
  bound_ = true;
  BindClick(button.get(), *this, &LandingGuideSwitchUI::Toggle);
}

void LandingGuideSwitchUI::Toggle() {
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  prefs.SetInt(PreferenceKeys::kLandingGuide, IsOn(prefs) ? 0 : 1);
  prefs.Save();
  Refresh();
}

void LandingGuideSwitchUI::Refresh() {
  const bool on = IsOn(world().System<StorageSystem>().prefs());
  SwitchLook{onColor, offColor, WordId::kLandingGuideOnName, WordId::kLandingGuideOffName}.Show(
      button.get(), label.get(), on);
}

}  // namespace sky
