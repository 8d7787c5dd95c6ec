/*
 * Simulates an ads network: chance decides whether loads and shows succeed, UI elements stand for
 * the ads, and results come back through a queue of timed events. Calls such as ShowFullScreen
 * change the screen at once but only Schedule the ad's events, which DeliverDue runs later. Those
 * events hold the ad weakly and check it on delivery, so it may be destroyed in between. At most
 * one full-screen ad, kept in showing_, and one banner, kept in banner_, are up at a time.
 */
#include "platform/ads/ad_network.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/away_state.h"
#include "platform/core/entity.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/text/words.h"
#include "platform/ui/back_navigation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/engine_ui_names.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

const Color kOverlayColor(0.06f, 0.07f, 0.10f, 0.97f);
const Color kOverlayInk(0.95f, 0.96f, 1.0f, 1.0f);
const Color kCloseColor(0.30f, 0.32f, 0.38f, 1.0f);
const Color kBannerColor(0.97f, 0.97f, 0.92f, 1.0f);
const Color kBannerInk(0.20f, 0.20f, 0.24f, 1.0f);

// 48 dp on the 1080-unit canvas of a 360 dp phone: the smallest comfortable touch target.
constexpr float kCloseSide = 150.0f;

// Centred on a point of its parent (fractions), this big in canvas units.
UiPlacement CentredAt(glm::vec2 anchor, glm::vec2 size) {
  return {anchor, {0.5f, 0.5f}, {0.0f, 0.0f}, size};
}

}  // namespace

AdNetwork::AdNetwork(World& world) : world_(world) {}

AdNetwork::~AdNetwork() = default;

float AdNetwork::pixelsPerDp() const {
  if (settings.pixelsPerDp > 0.0f) return settings.pixelsPerDp;
  // Three pixels a dp on the reference screen, scaled like the game's canvases.
  const float scale = Canvas::ScaleFor(world_.screenSize(), {1080.0f, 1920.0f}, {1920.0f, 1080.0f});
  // At half the reference scale a dp is 3 * 0.5 = 1.5 pixels. A scale that is zero, negative or
  // not finite falls back to 3, so that banners keep a usable size.
  return std::isfinite(scale) && scale > 0.0f ? 3.0f * scale : 3.0f;
}

double AdNetwork::now() const {
  return world_.time().realSecondsSinceStart;
}

void AdNetwork::Schedule(double delaySeconds, std::function<void()> event) {
  // A negative, infinite or NaN delay counts as zero. A NaN due time would break the ordering that
  // DeliverDue sorts by.
  const double delay = std::isfinite(delaySeconds) ? std::max(delaySeconds, 0.0) : 0.0;
  queue_.push_back({now() + delay, nextOrder_++, std::move(event)});
}

void AdNetwork::DeliverDue() {
  // Only what is due now: an event that schedules another (a dismissal that asks for a new ad) sees
  // its follow-up delivered at a later frame, never inside its own delivery.
  const double t = now();
  std::vector<Pending> due;
  // Future events stay in front and due ones go to the back, where they are cut off before any of
  // them runs. An event may therefore call Schedule and grow queue_ without disturbing the list
  // being walked.
  auto split =
      std::stable_partition(queue_.begin(), queue_.end(), [t](const Pending& p) { return p.due > t; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
  queue_.erase(split, queue_.end());
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    // Events with the same due time keep their scheduling order, so onAdShown comes before
    // onAdImpression.
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Pending& p : due) p.event();
}

bool AdNetwork::Chance(float rate) {
  // Written as a negation so that a NaN rate also means no.
  if (!(rate > 0.0f)) return false;
  if (rate >= 1.0f) return true;
  return world_.random().Value() < rate;
}

std::optional<AdError> AdNetwork::DecideLoad(AdFormat format, const std::string& adUnitId,
                                             bool bannerSizeOk) {
  // Faulty requests are refused before any random draw. After that, failure is drawn first and
  // fill only for a load that did not fail: with loadFailureRate 0.1 and fillRate 0.8, about 0.9 *
  // 0.8 = 72% of valid loads bring an ad.
  if (adUnitId.empty()) return AdError{AdError::kInvalidRequest, "The ad unit id is empty."};
  if (!bannerSizeOk) return AdError{AdError::kInvalidRequest, "The banner size is empty."};
  const AdFormatSettings& s = settings.For(format);
  if (Chance(s.loadFailureRate)) return AdError{AdError::kNetworkError, "The network could not be reached."};
  if (!Chance(s.fillRate)) return AdError{AdError::kNoFill, "No ad to show."};
  return std::nullopt;
}

// ---- full-screen ads

bool AdNetwork::ShowFullScreen(FullScreenAd& ad) {
  // The ad must be owned by a shared_ptr; otherwise this link is empty and none of its events is
  // delivered.
  std::weak_ptr<FullScreenAd> link = ad.weak_from_this();
  // The refusal is queued rather than raised here, so the caller has its false before the event
  // arrives.
  auto failShow = [this, link](const AdError& error) {
    Schedule(0.0, [link, error] {
      if (auto a = link.lock(); a && !a->destroyed()) a->onAdFailedToShow.Raise(error);
    });
    return false;
  };
  // All refusals come before showing_ is written, so a refused ad leaves the one on the screen
  // alone.
  if (ad.used()) return failShow({AdError::kAdAlreadyUsed, "The ad has been shown already."});
  if (showing_) return failShow({AdError::kAdNotReady, "Another full-screen ad is on the screen."});
  if (Chance(settings.For(ad.format()).showFailureRate))
    return failShow({AdError::kInternalError, "The ad could not be shown."});

  // Has to be set before BuildOverlay, whose closing UpdateOverlayText reads it to choose the line
  // to show.
  showing_ = Showing{link, ad.format(), now(), ad.format() == AdFormat::Rewarded};
  if (ad.format() == AdFormat::Rewarded) {
    ++rewardedShown;
  } else {
    ++interstitialsShown;
  }
  BuildOverlay(ad.format());
  Schedule(0.0, [link] {
    if (auto a = link.lock(); a && !a->destroyed()) a->onAdShown.Raise();
  });
  Schedule(0.0, [link] {
    if (auto a = link.lock(); a && !a->destroyed()) a->onAdImpression.Raise();
  });
  if (ad.format() == AdFormat::Rewarded) {
    // Pays only while this very showing is still on the screen when the watch time is over.
    Schedule(settings.rewardedWatchSeconds, [this, link] {
      auto a = link.lock();
      // With a watch time of 5 seconds, an ad closed after 3 has already emptied showing_, and
      // another ad shown since then has a different pointer, so neither case pays.
      if (!a || a->destroyed() || !showing_ || showing_->ad.lock() != a || !showing_->rewardDue) return;
      // Cleared before the text is refreshed, because UpdateOverlayText reads it to switch from
      // the countdown to the earned line. The reward is raised last, with the state settled, while
      // `a` keeps the ad alive for its listeners.
      showing_->rewardDue = false;
      UpdateOverlayText();
      if (auto* rewarded = dynamic_cast<RewardedAd*>(a.get())) rewarded->onUserEarnedReward.Raise(AdReward{});
    });
  }
  return true;
}

void AdNetwork::RemoveFullScreen(const FullScreenAd& ad) {
  if (!showing_) return;
  const auto shown = showing_->ad.lock();
  // An expired link passes this check too: an ad already in its destructor can no longer be
  // locked, and its overlay still has to go.
  if (shown && shown.get() != &ad) return;
  showing_.reset();
  DropOverlay();
}

bool AdNetwork::CloseOverlay() {
  if (!showing_) return false;
  Dismiss();
  return true;
}

void AdNetwork::Dismiss() {
  // Copied out before showing_ is reset, as the dismissal event still needs it. Since showing_ is
  // empty by the time onAdDismissed runs, a listener can show another ad right there.
  std::weak_ptr<FullScreenAd> link = showing_->ad;
  showing_.reset();
  DropOverlay();
  Schedule(0.0, [link] {
    if (auto a = link.lock(); a && !a->destroyed()) a->onAdDismissed.Raise();
  });
}

std::optional<AdFormat> AdNetwork::overlay() const {
  if (!showing_) return std::nullopt;
  return showing_->format;
}

void AdNetwork::BuildOverlay(AdFormat format) {
  // DropOverlay also ends the FullScreenAd away state, so it must run before that state is set
  // below.
  DropOverlay();
  Entity& canvasObject = UiBuilder::Canvas(world_, EngineUiNames::kAdCanvas, MobileAds::kOverlaySortingOrder);
  // Over every scene: a scene load while the ad is on the screen (the construction starts right
  // after its interstitial) must not take it away.
  world_.KeepAcrossScenes(canvasObject);
  overlayCanvas_ = Ref<Entity>(&canvasObject);
  // The advertisement has the speakers: the game's sounds wait until it is closed.
  world_.System<AwayState>().Set(AwayState::Reason::FullScreenAd, true);

  Entity& panel = UiBuilder::Fill(world_, EngineUiNames::kAdOverlay, canvasObject.transform());
  UIImage& shade = panel.Add<UIImage>(kOverlayColor);
  shade.takesPointer = true;  // nothing under the ad takes a tap
  overlay_ = Ref<Entity>(&panel);

  const bool rewarded = format == AdFormat::Rewarded;
  UiBuilder::Label(
      world_, EngineUiNames::kAdOverlayTitle, panel.transform(), CentredAt({0.5f, 0.62f}, {960, 120}),
      Word(rewarded ? WordId::kRewardedAdvertisement : WordId::kAdvertisement), 72.0f, kOverlayInk);
  overlayText_ = Ref<UIText>(&UiBuilder::Label(world_, EngineUiNames::kAdOverlayText, panel.transform(),
                                               CentredAt({0.5f, 0.5f}, {960, 100}), "", 52.0f, kOverlayInk));

  // Anchor and pivot are both the top right corner, so the offset of -40 moves the button inwards
  // on both axes.
  const UiPlacement corner{{1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -40.0f}, {kCloseSide, kCloseSide}};
  UIImage& closeImage = UiBuilder::Image(world_, EngineUiNames::kAdCloseButton, panel.transform(), corner,
                                         kCloseColor, true, kCloseSide / 2.0f);
  Entity& close = closeImage.entity();
  UIButton& button = close.Add<UIButton>();
  UiBuilder::Label(world_, EngineUiNames::kAdCloseButtonLabel, close.transform(),
                   CentredAt({0.5f, 0.5f}, {kCloseSide, kCloseSide}), "X", 64.0f, kOverlayInk);
  // Both ways of closing hold the network weakly, so a click or a back key that comes after it is
  // gone does nothing.
  std::weak_ptr<AdNetwork> self = weak_from_this();
  button.clicked.Connect([self] {
    if (auto network = self.lock()) network->CloseOverlay();
  });
  // The back key closes the ad the way its button does, before any window of the scene under it.
  world_.System<BackNavigation>().SetOverlayHandler(shade, [self] {
    auto network = self.lock();
    return network && network->CloseOverlay();
  });
  UpdateOverlayText();
}

// Also runs with no overlay up, as on the first BuildOverlay. FindSystem is used because taking an
// overlay down should not create the systems it reports to.
void AdNetwork::DropOverlay() {
  if (Entity* canvas = overlayCanvas_.get(); canvas && !canvas->destroyed()) world_.Destroy(*canvas);
  overlayCanvas_.reset();
  overlay_.reset();
  overlayText_.reset();
  if (BackNavigation* back = world_.FindSystem<BackNavigation>()) back->ClearOverlayHandler();
  if (AwayState* away = world_.FindSystem<AwayState>()) away->Set(AwayState::Reason::FullScreenAd, false);
}

void AdNetwork::UpdateOverlayText() {
  UIText* text = overlayText_.get();
  if (!text || !showing_) return;
  if (showing_->format != AdFormat::Rewarded) {
    text->SetText(Word(WordId::kCloseAdToGoOn));
    return;
  }
  if (!showing_->rewardDue) {
    text->SetText(Word(WordId::kRewardEarned));
    return;
  }
  // An ad shown at 10.0 with 5 seconds to watch has 2.7 left at 12.3, and the label says 3.
  // Rounding up keeps 0 off the label while time remains, and the clamp bounds the figure before
  // the cast to int.
  const double left = showing_->shownAt + settings.rewardedWatchSeconds - now();
  const int seconds = static_cast<int>(std::ceil(std::clamp(left, 0.0, AdNetworkSettings::kMaxSeconds)));
  text->SetText(Words::Format(WordId::kRewardIn, seconds));
}

// ---- banners

void AdNetwork::ShowBanner(BannerView& banner) {
  // Showing the banner that is already up neither counts it again nor raises a second impression.
  if (BannerShown(banner)) return;
  if (auto old = banner_.lock(); old && old.get() != &banner) HideBanner(*old);
  // A banner destroyed without being hidden can no longer be reached through banner_, so its
  // leftover canvas is removed here.
  if (Entity* object = bannerObject_.get(); object && !object->destroyed()) world_.Destroy(*object);

  // An element of the current scene: the banner goes when its scene ends.
  Entity& canvasObject =
      UiBuilder::Canvas(world_, EngineUiNames::kAdBannerCanvas, MobileAds::kBannerSortingOrder);
  bannerObject_ = Ref<Entity>(&canvasObject);
  banner_ = banner.weak_from_this();
  ++bannersShown;

  // Bottom left corner on the bottom left; its size and place follow the banner (UpdateBannerLayout).
  const UiPlacement corner{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 100.0f}};
  Entity& element =
      UiBuilder::Image(world_, EngineUiNames::kAdBanner, canvasObject.transform(), corner, kBannerColor, true)
          .entity();
  bannerElement_ = Ref<Entity>(&element);
  UIButton& button = element.Add<UIButton>();
  UiBuilder::Label(
      world_, EngineUiNames::kAdBannerText, element.transform(), CentredAt({0.5f, 0.5f}, {1000, 60}),
      Word(ageRestrictedUser ? WordId::kAdFamilyOffer : WordId::kAdPartnerOffer), 40.0f, kBannerInk);
  // Needs banner_, bannerObject_ and bannerElement_ from above; without them it returns early and
  // the element keeps its provisional 100 by 100 size.
  UpdateBannerLayout();

  std::weak_ptr<BannerView> link = banner_;
  button.clicked.Connect([this, link, self = weak_from_this()] {
    // The raw `this` is used only after self shows that the network still exists.
    if (!self.lock()) return;
    // A tap opens the advertiser's page: the player leaves the game and comes back a frame later.
    Schedule(0.0, [this, link, self] {
      auto b = link.lock();
      if (!b || b->destroyed() || !self.lock()) return;
      b->onAdClicked.Raise();
      b->onAdLeftApplication.Raise();
      // The banner is locked anew on return, because a listener may have destroyed it after the
      // click.
      Schedule(0.0, [link] {
        if (auto again = link.lock(); again && !again->destroyed()) again->onAdReturnedToApplication.Raise();
      });
    });
  });
  Schedule(0.0, [link] {
    if (auto b = link.lock(); b && !b->destroyed()) b->onAdImpression.Raise();
  });
}

// Ignores a banner that is not the shown one, so one that has been replaced cannot take its
// successor down.
void AdNetwork::HideBanner(const BannerView& banner) {
  auto shown = banner_.lock();
  if (!shown || shown.get() != &banner) return;
  if (Entity* object = bannerObject_.get(); object && !object->destroyed()) world_.Destroy(*object);
  bannerObject_.reset();
  bannerElement_.reset();
  banner_.reset();
}

bool AdNetwork::BannerShown(const BannerView& banner) const {
  auto shown = banner_.lock();
  return shown && shown.get() == &banner && AnyBannerShown();
}

// The canvas can go with its scene while the banner object lives on, so both are checked. In that
// state ShowBanner builds the elements again.
bool AdNetwork::AnyBannerShown() const {
  const Entity* object = bannerObject_.get();
  return object && !object->destroyed() && !banner_.expired();
}

Rect AdNetwork::BannerRect(const BannerView& banner) const {
  return BannerShown(banner) ? BannerRectFor(banner) : Rect{};
}

Rect AdNetwork::BannerRectFor(const BannerView& banner) const {
  const Rect safe = world_.System<SafeArea>().rect();
  const glm::vec2 size = glm::vec2(banner.size().width, banner.size().height) * pixelsPerDp();
  const float left = safe.min.x;
  // In a safe area 1080 pixels wide that starts at 0, a banner of 320 dp at 3 pixels per dp is 960
  // wide: centreX is (1080 - 960) * 0.5 = 60 and right is 120.
  const float centreX = safe.min.x + (safe.size.x - size.x) * 0.5f;
  const float right = safe.max().x - size.x;
  const float bottom = safe.min.y;
  const float centreY = safe.min.y + (safe.size.y - size.y) * 0.5f;
  const float top = safe.max().y - size.y;
  // Bottom centre also serves a position that matches no case.
  glm::vec2 at{centreX, bottom};
  switch (banner.position()) {
    case AdPosition::Top:
      at = {centreX, top};
      break;
    case AdPosition::Bottom:
      at = {centreX, bottom};
      break;
    case AdPosition::TopLeft:
      at = {left, top};
      break;
    case AdPosition::TopRight:
      at = {right, top};
      break;
    case AdPosition::BottomLeft:
      at = {left, bottom};
      break;
    case AdPosition::BottomRight:
      at = {right, bottom};
      break;
    case AdPosition::Center:
      at = {centreX, centreY};
      break;
  }
  return Rect{at, size};
}

void AdNetwork::UpdateBannerLayout() {
  auto banner = banner_.lock();
  Entity* canvasObject = bannerObject_.get();
  if (!banner || !canvasObject || canvasObject->destroyed()) return;
  const Canvas* canvas = canvasObject->Get<Canvas>();
  Entity* element = bannerElement_.get();
  if (!canvas || !element || !element->Get<UIRect>()) return;
  // The canvas lays out in its own units; the banner's place is in pixels, so it is converted here
  // (again each frame, as a window may be resized).
  const float scale = std::max(canvas->scaleFactor(), 1e-6f);
  const Rect r = BannerRectFor(*banner);
  UIRect& rect = *element->Get<UIRect>();
  // At a scale factor of 1.5, a left edge at 60 pixels becomes 40 units and a width of 960 becomes
  // 640. The element is anchored to a single point, so sizeBeyondAnchors is its whole size.
  rect.offsetFromAnchors = r.min / scale;
  rect.sizeBeyondAnchors = r.size / scale;
}

}  // namespace sky
