/*
 * Keeps the run of Perfects from two signals: a score extends or ends it, a miss ends it. Every
 * change goes through Show(), which keeps the panel and its label in step with the count.
 */
#include "construction/perfect_streak.h"

#include <algorithm>
#include <string>

#include "construction/construction_manager.h"
#include "construction/tower_manager.h"
#include "platform/math/numbers.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/ui_text.h"
#include "sound/sound_manager.h"

namespace sky {

void PerfectStreak::OnCreate() {
  ClaimInstanceReplacing(*this);
}

void PerfectStreak::OnSetUp() {
  Show();
  // A second set-up refreshes the panel but must not connect again, or one Perfect would count
  // twice.
  if (subscribed_) return;
  subscribed_ = true;
  Ref<PerfectStreak> self(this);
  if (TowerManager* t = tower.get())
    t->onScored.Connect([self](bool perfect) {
      if (PerfectStreak* streak = self.get()) streak->Scored(perfect);
    });
  if (ConstructionManager* m = manager.get())
    m->onMiss.Connect([self] {
      if (PerfectStreak* streak = self.get()) streak->Break();
    });
}

std::string PerfectStreak::Text(int32_t run) {
  return Words::Format(WordId::kInARow, run);
}

void PerfectStreak::Scored(bool perfect) {
  if (!perfect) {
    Break();
    return;
  }
  current_ = Numbers::SaturatingAdd(current_, 1);
  longest_ = std::max(longest_, current_);
  Show();
  // The first Perfect has its own chime (the merge sound); the run's rise starts with the second.
  if (chimes.empty() || current_ < kShownFrom) return;
  // With three chimes, runs of 2, 3 and 4 play entries 0, 1 and 2, and a run of 5 stays on entry
  // 2. The early return above keeps both subtractions from going below zero.
  const size_t step = std::min(static_cast<size_t>(current_ - kShownFrom), chimes.size() - 1);
  SoundManager* sound = SoundManager::Instance();
  if (sound && sound->isAdditionalSoundsEnabled) sound->PlaySound(chimes[step], chimeVolume);
}

void PerfectStreak::Break() {
  // longest_ stays as it is; Reset() is what clears it.
  current_ = 0;
  Show();
}

void PerfectStreak::Reset() {
  current_ = 0;
  longest_ = 0;
  Show();
}

void PerfectStreak::Show() {
  const bool shown = current_ >= kShownFrom;
  if (shown) UIText::SetText(label, Text(current_));
  if (Entity* p = panel.get()) p->SetActive(shown);
}

}  // namespace sky
