#pragma once

#include <memory>
#include <utility>

#include "platform/ads/ad_types.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/ads/full_screen_ad_loader.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/single_instance.h"
#include "platform/core/world.h"

namespace sky {

// The handlers with which a full-screen placement answers its loader's and its ad's events, under the
// placement's own names.
template <class Placement, class Ad>
struct FullScreenHandlers {
  void (Placement::*loaded)(std::shared_ptr<Ad>);
  void (Placement::*failedToLoad)(const AdError&);
  void (Placement::*clicked)();
  void (Placement::*shown)();
  void (Placement::*failedToShow)(const AdError&);
  void (Placement::*impression)();
  void (Placement::*dismissed)();
};

// What the interstitial and the rewarded placements share: a loader made at creation, at most one
// loaded ad with every one of its events subscribed at each load, a show that does nothing without an
// ad, and after a showing or a failure to show the ad destroyed and the next one requested. A
// placement whose object is going hears nothing more, and its loader and ad go with it.
// The placement names its fields and its ad unit through LoaderField(), AdField() and AdUnitId(), and
// its handlers through the static Handlers().
template <class Placement, class Ad>
class FullScreenPlacement : public ComponentOf<Placement>, public SingleInstance<Placement> {
 public:
  void OnDestroy() override {
    if (auto& loader = Self().LoaderField()) loader->Destroy();
    DestroyLoaded();
  }

 protected:
  FullScreenPlacement() = default;

  // The placement behind a listener, while its object lives.
  static Placement* Live(const Ref<Placement>& self) {
    Placement* p = self.get();
    return p && !p->entity().destroyed() ? p : nullptr;
  }

  void SetupLoader() {
    auto& loader = Self().LoaderField();
    loader = std::make_shared<FullScreenAdLoader<Ad>>(this->world().template System<MobileAds>());
    Subscribe(loader->onAdLoaded, Placement::Handlers().loaded);
    Subscribe(loader->onAdFailedToLoad, Placement::Handlers().failedToLoad);
  }

  void Request() {
    if (auto& loader = Self().LoaderField())
      loader->Load(AdRequestConfiguration::ForAdUnit(Self().AdUnitId()));
  }

  // Cancels the request of a newcomer that lost to the live placement, so it never hears back.
  void CancelRequest() {
    if (auto& loader = Self().LoaderField()) loader->Destroy();
  }

  void ShowLoaded() {
    if (auto& ad = Self().AdField()) ad->Show();
  }

  void DestroyLoaded() {
    auto& ad = Self().AdField();
    if (!ad) return;
    ad->Destroy();
    ad.reset();
  }

  // Keeps a newly loaded ad and listens to all its events.
  void KeepLoaded(std::shared_ptr<Ad> ad) {
    if (!ad) return;
    auto& held = Self().AdField();
    // One ad is held at a time; an earlier one (never expected) is released rather than leaked.
    if (held && held != ad) DestroyLoaded();
    held = std::move(ad);
    const FullScreenHandlers<Placement, Ad> h = Placement::Handlers();
    Subscribe(held->onAdClicked, h.clicked);
    Subscribe(held->onAdShown, h.shown);
    Subscribe(held->onAdFailedToShow, h.failedToShow);
    Subscribe(held->onAdImpression, h.impression);
    Subscribe(held->onAdDismissed, h.dismissed);
  }

  // After a showing, or a failure to show: the ad goes and the next one is asked for.
  void ReplaceLoaded() {
    DestroyLoaded();
    Request();
  }

  // An event of the loader or the ad, answered by one of the placement's handlers while it lives.
  template <class Handler, class... Args>
  void Subscribe(AdEvent<Args...>& event, Handler handler) {
    Ref<Placement> self(&Self());
    event.Subscribe([self, handler](Args... args) {
      if (Placement* p = Live(self)) (p->*handler)(std::move(args)...);
    });
  }

 private:
  Placement& Self() { return static_cast<Placement&>(*this); }
};

}  // namespace sky
