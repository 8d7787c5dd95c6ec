#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_types.h"

namespace sky {

class AdNetwork;

// A loaded interstitial or rewarded ad. It shows once, full-screen, over every scene until the
// player closes it; then (or when it fails to show) the game destroys it and loads another.
// Its events come between frames: shown and impression after Show(), dismissed after the player
// closed it, failed-to-show instead of those when it cannot be shown. A destroyed ad raises nothing.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(std::weak_ptr<AdNetwork> network, AdFormat format, std::string adUnitId);
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;
  virtual ~FullScreenAd();

  AdEvent<> onAdClicked;
  AdEvent<> onAdShown;
  AdEvent<AdError> onAdFailedToShow;
  AdEvent<> onAdImpression;
  AdEvent<> onAdDismissed;

  void Show();
  // Takes the ad off the screen if it is there (without a dismissed event) and drops its events.
  void Destroy();

  AdFormat format() const { return format_; }
  const std::string& adUnitId() const { return adUnitId_; }
  bool destroyed() const { return destroyed_; }
  bool used() const { return used_; }

 protected:
  virtual void ClearEvents();

 private:
  std::weak_ptr<AdNetwork> network_;
  AdFormat format_;
  std::string adUnitId_;
  bool destroyed_ = false;
  bool used_ = false;
};

class InterstitialAd : public FullScreenAd {
 public:
  InterstitialAd(std::weak_ptr<AdNetwork> network, std::string adUnitId);
};

// Pays out (onUserEarnedReward) once the player has watched it for the network's watch time;
// closed earlier, it pays nothing.
class RewardedAd : public FullScreenAd {
 public:
  RewardedAd(std::weak_ptr<AdNetwork> network, std::string adUnitId);

  AdEvent<AdReward> onUserEarnedReward;

 protected:
  void ClearEvents() override;
};

}  // namespace sky
