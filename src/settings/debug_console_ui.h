#pragma once

#include "platform/core/component.h"

namespace sky {

// The debug console's reset: bound to its button, it wipes the preference store so that the next start
// is a first start again. The city's save file stays, and live components keep what they hold in
// memory until they write their keys again.
class DebugConsoleUI : public ComponentOf<DebugConsoleUI> {
 public:
  // Deletes every preference key. Nothing is flushed here: the next flush of the store makes it final.
  void DelAll();
  // Every first-run hint shows again from its next occasion on; the console closes, out of their way.
  void ShowHintsAgain();
};

}  // namespace sky
