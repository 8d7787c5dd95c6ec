#include "app/autoplay.h"

#include "platform/core/log.h"

namespace sky {

bool Autoplay::BeforeFrame(World& /*world*/) {
  Log::Info("Autoplay: no built-in player in this build; nothing to play.");
  return false;
}

}  // namespace sky
