#pragma once

#include "platform/haptics/vibrator.h"

namespace sky {

// The phone's vibration motor through the browser (navigator.vibrate); where the browser has none,
// a pulse does nothing. Browser build only.
class WebVibrator : public Vibrator {
 public:
  void Vibrate(int32_t milliseconds) override;
};

}  // namespace sky
