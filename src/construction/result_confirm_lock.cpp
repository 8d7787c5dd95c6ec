#include "construction/result_confirm_lock.h"

#include "construction/tower_manager.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace sky {

bool ResultConfirmLock::AnyBlockStands() {
  const TowerManager* tower = TowerManager::Instance();
  if (!tower) return false;
  for (const Ref<Transform>& block : tower->placedBlocks)
    if (block) return true;
  return false;
}

void ResultConfirmLock::OnFrame() {
  const bool stands = AnyBlockStands();
  if (UIButton* button = confirmButton.get(); button && button->interactable() != stands)
    button->SetInteractable(stands);
  if (UIText* text = caption.get()) {
    const char* wanted = stands ? confirmCaption : kLockedCaption;
    if (text->text() != wanted) text->SetText(wanted);
  }
}

}  // namespace sky
