#pragma once

#include "platform/core/signal.h"

namespace sky {

// What a UI control calls (a click, a changed value). A template copy copies the listeners with the
// control.
template <class... Args>
using UIEvent = Signal<Args...>;

}  // namespace sky
