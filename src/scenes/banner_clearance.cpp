#include "scenes/banner_clearance.h"

#include <algorithm>

#include "platform/ads/mobile_ads.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/ui/canvas.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/ui_rect.h"
#include "scene_names/scene_names.h"

namespace sky {

void BannerClearance::Place() {
  UIRect* rect = entity().Get<UIRect>();
  const Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!canvas || !(canvas->scaleFactor() > 0.0f)) return;
  const float pixels = std::max(ReservedTop(), ShownBannerTop());
  const float y = std::max(baseY, pixels / canvas->scaleFactor() + gap);
  if (rect->offsetFromAnchors.y != y) rect->offsetFromAnchors.y = y;
}

float BannerClearance::ReservedTop() const {
  // The size the banner of this screen is asked for, as the banner placement asks for it.
  const Rect safe = world().System<SafeArea>().rect();
  MobileAds& ads = world().System<MobileAds>();
  const AdSize size = ads.StickyBannerSize(ads.PixelsToDp(Numbers::TruncToInt(safe.size.x)));
  return safe.min.y + static_cast<float>(ads.DpToPixels(size.height));
}

float BannerClearance::ShownBannerTop() {
  Entity* banner = banner_.get();
  // Until the banner comes, the search runs again only once the object trees have changed.
  if ((!banner || banner->destroyed()) && !(searched_ && searchedVersion_ == world().structureVersion())) {
    banner = world().FindByName(SceneNames::kAdBanner);
    banner_ = Ref<Entity>(banner);
    searched_ = true;
    searchedVersion_ = world().structureVersion();
  }
  if (!banner || !banner->activeInTree()) return 0.0f;
  const UIRect* rect = banner->Get<UIRect>();
  return rect ? rect->ScreenRect().max().y : 0.0f;
}

}  // namespace sky
