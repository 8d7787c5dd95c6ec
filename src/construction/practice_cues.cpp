/*
 * Sets the plate, the result's title and the confirm caption once at set-up, according to whether
 * a tower of the day is being practised.
 */
#include "construction/practice_cues.h"

#include "city_data/tower_of_the_day.h"
#include "construction/completion_window_ui.h"
#include "construction/result_confirm_lock.h"
#include "platform/text/words.h"
#include "platform/ui/ui_text.h"

namespace sky {

void PracticeCues::OnSetUp() {
  const TowerOfTheDay* daily = TowerOfTheDay::Instance();
  const bool practice = daily && daily->practising();
  // Set both ways, so a plate the scene left active is hidden for a city building.
  if (Entity* p = plate.get()) p->SetActive(practice);
  if (!practice) return;
  UIText::SetText(plateText,
                  Words::Format(WordId::kTowerOfTheDayPlate, TowerOfTheDay::DateText(daily->plan().day)));
  if (CompletionWindowUI* window = resultWindow.get())
    window->finishedTitle = Words::Text(WordId::kTowerOfTheDay);
  if (ResultConfirmLock* lock = confirmLock.get()) lock->confirmCaption = kDoneCaption;
}

}  // namespace sky
