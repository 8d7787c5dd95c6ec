/*
 * Hands the pulse length unchanged to the page's function, keeping no state.
 */
#include "backend/web/web_vibrator.h"

// web/library.js.
extern "C" void skylift_page_vibrate(int milliseconds);

namespace sky {

void WebVibrator::Vibrate(int32_t milliseconds) {
  skylift_page_vibrate(milliseconds);
}

}  // namespace sky
