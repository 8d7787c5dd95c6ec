#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class CompletionWindowUI;
class UIButton;
class UIText;

// The result window's confirm button as it stands: "Confirm" for a finished construction, "Finish
// now" for a pause; disabled, and saying why, while confirming would charge for a building with no
// citizens (no block stands, or too few to house one). It comes back as soon as the result would
// give citizens (a rebuild empties the tower, a landing after a continue fills it).
class ResultConfirmLock : public ComponentOf<ResultConfirmLock> {
 public:
  static constexpr const char* kConfirmCaption = "Confirm";
  static constexpr const char* kFinishNowCaption = "Finish now";
  static constexpr const char* kLockedCaption = "No block to confirm";
  static constexpr const char* kNoCitizensCaption = "No citizens yet";

  Ref<UIButton> confirmButton;
  Ref<UIText> caption;
  // The window whose shown result decides; unset: the window on this object.
  Ref<CompletionWindowUI> window;

  void OnFrame() override;
  // Whether a block of the tower stands.
  static bool AnyBlockStands();
};

}  // namespace sky
