/*
 * Gives each ad format its lower-case word, with "unknown" for a value outside the enum.
 */
#include "platform/ads/ad_types.h"

namespace sky {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "unknown";
}

}  // namespace sky
