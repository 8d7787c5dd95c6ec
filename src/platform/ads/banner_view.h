#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_types.h"
#include "platform/ui/rect.h"

namespace sky {

class AdNetwork;
class MobileAds;

// A banner at a fixed place of the screen. LoadAd() is answered between frames by onAdLoaded or
// onAdFailedToLoad; Show() then puts it on the screen as the UI element "AdBanner" of the current
// scene (it goes with that scene). A tap on a shown banner raises clicked and left-application,
// and returned-to-application between the next frames. One banner is on screen at a time: showing
// another takes the earlier one off.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(MobileAds& sdk, std::string adUnitId, AdSize size,
                                            AdPosition position);

  BannerView(std::weak_ptr<AdNetwork> network, std::string adUnitId, AdSize size, AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;
  ~BannerView();

  AdEvent<> onAdLoaded;
  AdEvent<AdError> onAdFailedToLoad;
  AdEvent<> onAdClicked;
  AdEvent<> onAdImpression;
  AdEvent<> onAdLeftApplication;
  AdEvent<> onAdReturnedToApplication;

  void LoadAd(const AdRequest& request);
  // Shows a loaded banner (an impression follows); before it has loaded, nothing happens.
  void Show();
  void Hide();
  void Destroy();

  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }
  bool destroyed() const { return destroyed_; }
  // On the screen now (its element may have gone with its scene).
  bool shown() const;
  // Where it is drawn, in pixels (origin bottom left), while shown.
  Rect screenRect() const;

 private:
  friend class AdNetwork;

  std::weak_ptr<AdNetwork> network_;
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  bool loading_ = false;
  bool loaded_ = false;
  bool destroyed_ = false;
};

}  // namespace sky
