#pragma once

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/text/word.h"

namespace sky {

class ResultConfirmLock;
class CompletionWindowUI;
class UIText;

// What tells a tower of the day from a building of the city: a plate in the HUD with the tower's date
// for the whole construction, and a result whose title says so and whose confirm, which builds
// nothing, reads "Done". A construction of the city leaves them as the scene made them.
class PracticeCues : public ComponentOf<PracticeCues> {
 public:
  static constexpr Word kDoneCaption{WordId::kDone};

  Ref<Entity> plate;
  Ref<UIText> plateText;
  Ref<CompletionWindowUI> resultWindow;
  Ref<ResultConfirmLock> confirmLock;

  PracticeCues() = default;

  void OnSetUp() override;
};

}  // namespace sky
