#include "planning/type_slot_locks.h"

#include <algorithm>

#include "economy/progression_manager.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/ui_text.h"

namespace sky {

int32_t TypeSlotLocks::UnlockStage(int32_t typeIndex, const ProgressionManager& progression) {
  // Each stage adds one type to those a new city starts with: type i comes at stage index
  // i - initialBuildings + 1.
  const int64_t index = int64_t{typeIndex} - progression.initialBuildings + 1;
  return static_cast<int32_t>(std::clamp<int64_t>(index, 0, ProgressionManager::MaxStageIndex) + 1);
}

void TypeSlotLocks::Refresh() {
  const ProgressionManager* progression = ProgressionManager::Instance();
  if (!progression) return;
  for (size_t i = 0; i < stageLabels.size(); ++i) {
    UIText* label = stageLabels[i].get();
    if (!label) continue;
    const int32_t stage = UnlockStage(static_cast<int32_t>(i), *progression);
    std::string text = Words::Format(WordId::kStageNumber, stage);
    if (label->text() != text) label->SetText(std::move(text));
  }
}

}  // namespace sky
