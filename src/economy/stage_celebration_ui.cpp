/*
 * Turns each stage advance into a banner that closes by itself. Set-up connects Show to the
 * progression manager's onStageChanged, which fires once the new grid size and type count are
 * derived, so Describe reads the values just reached. Show starts the countdown in left_; OnFrame
 * runs it down and calls Hide.
 */
#include "economy/stage_celebration_ui.h"

#include "economy/progression_manager.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/ui_text.h"

namespace sky {

std::string StageCelebrationUI::Describe(const ProgressionManager& progression, int32_t typeCount) {
  // The player counts stages from 1.
  const std::string stage = Culture::FormatInt(Numbers::SaturatingAdd(progression.GetCurrentStage(), 1));
  const std::string side = Culture::FormatInt(progression.GetCurrentGridSize());
  std::string line = Words::Format(WordId::kStageCelebration, stage, side);
  // The newest type is the last one the stage makes available.
  const int32_t type = progression.GetAvailableBuildings();
  // With the default settings stage index 7 unlocks type 2 + 7 = 9; index 8 gives 10, past the
  // nine types, so the line ends after the grid.
  if (type >= 1 && type <= typeCount) line += Words::Format(WordId::kTypeUnlocked, type);
  return line;
}

void StageCelebrationUI::OnSetUp() {
  Hide();
  // Hiding may repeat, but a second connection would run Show twice per advance.
  if (subscribed_) return;
  ProgressionManager* progression = ProgressionManager::Instance();
  if (!progression) return;
  subscribed_ = true;
  // The manager lives as long as this scene: the handler checks that this is still there.
  Ref<StageCelebrationUI> self(this);
  progression->onStageChanged->Connect([self](const ProgressionManager& p) {
    if (StageCelebrationUI* s = self.get()) s->Show(p);
  });
}

void StageCelebrationUI::Show(const ProgressionManager& progression) {
  UIText::SetText(text, Describe(progression, typeCount));
  left_ = kSeconds;
  if (Entity* p = panel.get()) p->SetActive(true);
  onShown->Invoke();
}

void StageCelebrationUI::Hide() {
  left_ = 0.0f;
  if (Entity* p = panel.get(); p && p->active()) p->SetActive(false);
}

bool StageCelebrationUI::shown() const {
  const Entity* p = panel.get();
  return p && p->activeInTree();
}

void StageCelebrationUI::OnFrame() {
  if (left_ <= 0.0f) return;
  *left_ -= world().time().deltaTime;
  if (left_ <= 0.0f) Hide();
}

}  // namespace sky
