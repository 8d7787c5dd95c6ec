#include "settings/motion_switch_ui.h"

#include "city_data/preference_keys.h"
#include "platform/access/reduced_motion.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace sky {

std::optional<bool> MotionSwitchUI::Choice(const PreferenceStore& prefs) {
  if (!prefs.HasKey(PreferenceKeys::kCalmMotion)) return std::nullopt;
  return prefs.GetInt(PreferenceKeys::kCalmMotion, 0) != 0;
}

void MotionSwitchUI::Apply(World& world) {
  world.System<ReducedMotion>().SetChoice(Choice(world.System<StorageSystem>().prefs()));
}

void MotionSwitchUI::OnSetUp() {
  Apply(world());
  Refresh();
  if (bound_) return;
  bound_ = true;
  BindClick(button.get(), *this, &MotionSwitchUI::Toggle);
}

void MotionSwitchUI::Toggle() {
  ReducedMotion& motion = world().System<ReducedMotion>();
  const bool calm = !motion.calm();
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  prefs.SetInt(PreferenceKeys::kCalmMotion, calm ? 1 : 0);
  prefs.Save();
  motion.SetChoice(calm);
  Refresh();
}

void MotionSwitchUI::Refresh() {
  const bool calm = ReducedMotion::IsCalm(world());
  if (UIButton* b = button.get()) {
    if (UIImage* image = b->targetImage()) image->SetColor(calm ? onColor : offColor);
    b->accessibleName = Words::Text(calm ? WordId::kCalmMotionOnName : WordId::kCalmMotionOffName);
  }
  if (UIText* text = label.get()) text->SetText(calm ? kOnCaption : kOffCaption);
}

}  // namespace sky
