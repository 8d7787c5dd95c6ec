/*
 * Keeps a confirm button's enabled state and caption in step with the shown result, deriving both
 * anew every frame so that a rebuild or a landing needs no event. Two conditions open it: a block
 * stands, and the result houses someone. Button and caption are written only when they differ.
 */
#include "construction/result_confirm_lock.h"

#include "city_data/tower_of_the_day.h"
#include "construction/completion_window_ui.h"
#include "construction/tower_manager.h"
#include "platform/core/entity.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace sky {

bool ResultConfirmLock::AnyBlockStands() {
  const TowerManager* tower = TowerManager::Instance();
  return tower && tower->StandingBlocks() > 0;
}

void ResultConfirmLock::OnFrame() {
  const CompletionWindowUI* shown = window ? window.get() : entity().Get<CompletionWindowUI>();
  // Without a record only the standing blocks decide.
  const PlacedBuildingRecord* record = shown ? shown->shownRecord().get() : nullptr;
  const bool stands = AnyBlockStands();
  // A practice tower buys nothing: it may always end.
  const bool housesAnyone = !record || record->actualPopulation > 0 || TowerOfTheDay::Practising();
  const bool open = stands && housesAnyone;
  if (UIButton* button = confirmButton.get(); button && button->interactable() != open)
    button->SetInteractable(open);
  if (UIText* text = caption.get()) {
    const bool paused = shown && shown->shownKind() == ResultKind::Paused;
    // The first reason that applies wins: with no block standing the caption says so even when the
    // result is paused.
    const std::string wanted = !stands         ? kLockedCaption
                               : !housesAnyone ? kNoCitizensCaption
                               : paused        ? kFinishNowCaption
                                               : confirmCaption;
    if (text->text() != wanted) text->SetText(wanted);
  }
}

}  // namespace sky
