#pragma once

#include "construction/completion_window_ui.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class UIButton;
class UIText;

// The result window's confirm button as it stands: "Confirm" for a finished construction, "Finish
// now" for a pause; disabled, and saying why, while confirming would charge for a building with no
// citizens (no block stands, or too few to house one). It comes back as soon as the result would
// give citizens (a rebuild empties the tower, a landing after a continue fills it).
class ResultConfirmLock : public ComponentOf<ResultConfirmLock> {
 public:
  // The window's own texts.
  static constexpr Word kConfirmCaption = CompletionWindowUI::Texts::kConfirm;
  static constexpr Word kFinishNowCaption = CompletionWindowUI::Texts::kFinishNow;
  static constexpr Word kLockedCaption = CompletionWindowUI::Texts::kNoBlockToConfirm;
  static constexpr Word kNoCitizensCaption = CompletionWindowUI::Texts::kNoCitizensYet;

  // What the confirm says for a finished construction (a tower of the day's builds nothing: "Done").
  Word confirmCaption = kConfirmCaption;
  Ref<UIButton> confirmButton;
  Ref<UIText> caption;
  // The window whose shown result decides; unset: the window on this object.
  Ref<CompletionWindowUI> window;

  void OnFrame() override;
  // Whether a block of the tower stands.
  static bool AnyBlockStands();
};

}  // namespace sky
