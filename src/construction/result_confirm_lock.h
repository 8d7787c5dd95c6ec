#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class UIButton;
class UIText;

// The result window's confirm button while no block of the tower stands: disabled, and saying so,
// because confirming then would charge for a building with nothing built. It comes back as soon as
// a block has landed (a rebuild empties the tower, a landing after a continue fills it).
class ResultConfirmLock : public ComponentOf<ResultConfirmLock> {
 public:
  static constexpr const char* kConfirmCaption = "Confirm";
  static constexpr const char* kLockedCaption = "No block to confirm";

  // What the confirm says while a block stands (a tower of the day's builds nothing: "Done").
  const char* confirmCaption = kConfirmCaption;
  Ref<UIButton> confirmButton;
  Ref<UIText> caption;

  void OnFrame() override;
  // Whether a block of the tower stands.
  static bool AnyBlockStands();
};

}  // namespace sky
