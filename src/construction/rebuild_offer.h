#pragma once

#include "construction/completion_window_ui.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class UIButton;
class UIText;

// The result window's rebuild button as it stands: "Rebuild (ad)" while a rewarded ad is loaded,
// "Rebuild" while a failed load owes the player the rebuild, and "No ad available", disabled, when
// neither: a press would do nothing, and the button says so instead. A finished construction of which
// nothing stands can always start again ("Start again"): it has nothing to confirm and nothing to go on
// with, and the window would otherwise hold the player for good.
class RebuildOffer : public ComponentOf<RebuildOffer> {
 public:
  // The window's own texts.
  static constexpr Word kWithAdCaption = CompletionWindowUI::Texts::kRebuildWithAd;
  static constexpr Word kOwedCaption = CompletionWindowUI::Texts::kRebuildOwed;
  static constexpr Word kNoAdCaption = CompletionWindowUI::Texts::kNoAd;
  static constexpr Word kStartAgainCaption = CompletionWindowUI::Texts::kStartAgain;

  Ref<UIButton> rebuildButton;
  Ref<UIText> caption;

  void OnFrame() override;
  // Whether the shown result may start again without an advertisement.
  static bool FreeRestart(const CompletionWindowUI* window);
};

}  // namespace sky
