#include "economy/advance_button.h"

#include "economy/progression_manager.h"
#include "platform/core/entity.h"
#include "platform/ui/ui_button.h"

namespace sky {

void AdvanceButton::OnSetUp() {
  if (bound_) return;
  UIButton* button = entity().Get<UIButton>();
  if (!button) return;
  bound_ = true;
  // The manager is looked up at the click, not now: the scene's manager may be created after this
  // button, and a newer scene's manager replaces it.
  button->clicked.Connect([] {
    if (ProgressionManager* manager = ProgressionManager::Instance()) manager->CheckProgression();
  });
}

}  // namespace sky
