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
};

}  // namespace sky
