#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class UIButton;
class UIText;

// The result window's rebuild button as it stands: "Rebuild (ad)" while a rewarded ad is loaded,
// "Rebuild" while a failed load owes the player the rebuild, and "No ad available", disabled, when
// neither: a press would do nothing, and the button says so instead.
class RebuildOffer : public ComponentOf<RebuildOffer> {
 public:
  static constexpr const char* kWithAdCaption = "Rebuild (ad)";
  static constexpr const char* kOwedCaption = "Rebuild";
  static constexpr const char* kNoAdCaption = "No ad available";

  Ref<UIButton> rebuildButton;
  Ref<UIText> caption;

  void OnFrame() override;
};

}  // namespace sky
