#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class ProgressionManager;
class UIText;

// The locked building types of the type bar: under each type's button lies a slot with a lock and
// the stage that unlocks the type ("Stage 3"), seen while the button is hidden. The stage follows
// the stage manager's settings, so it stays right if they change.
class TypeSlotLocks : public ComponentOf<TypeSlotLocks> {
 public:
  // The label of slot i says when type index i unlocks.
  std::vector<Ref<UIText>> stageLabels;

  void OnSetUp() override { Refresh(); }
  void OnFrame() override { Refresh(); }

  // The stage, as the player counts stages (from 1), at which type index `typeIndex` becomes
  // available; 1 for the types a new city has.
  static int32_t UnlockStage(int32_t typeIndex, const ProgressionManager& progression);

 private:
  void Refresh();
};

}  // namespace sky
