/*
 * An amount crosses the scene load on a named carrier entity, which Announce fills and OnSetUp
 * reads and destroys. After that coins_ and elapsed_ alone decide whether a flight is running.
 * OnFrame advances the time, and Place works out the position afresh from it.
 */
#include "economy/coin_gain_ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/text/culture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sky {

void CoinGainUI::Announce(World& world, int32_t coins) {
  if (coins < 1) return;
  Entity* carrier = world.FindByName(kCarrierName);
  if (!carrier || carrier->destroyed()) {
    carrier = &world.Create(kCarrierName);
    world.KeepAcrossScenes(*carrier);
  }
  Paid* paid = carrier->Get<Paid>();
  if (!paid) paid = &carrier->Add<Paid>();
  // A second announcement before the carrier is taken replaces the amount; the two are not added.
  paid->coins = coins;
}

void CoinGainUI::OnSetUp() {
  if (Entity* carrier = world().FindByName(kCarrierName); carrier && !carrier->destroyed()) {
    if (const Paid* paid = carrier->Get<Paid>()) coins_ = paid->coins;
    world().Destroy(*carrier);
  }
  elapsed_ = 0.0f;
  UIText::SetText(label, coins_ > 0 ? "+" + Culture::FormatInt(coins_) : "");
  if (UIRect* f = flyer.get()) f->entity().SetActive(coins_ > 0);
  if (coins_ > 0) Place();
}

void CoinGainUI::OnFrame() {
  if (!flying()) return;
  *elapsed_ += world().time().deltaTime;
  // Tested again after the time has moved: only the frame that crosses the end gets here, so
  // onArrived runs once per flight.
  if (!flying()) {
    if (UIRect* f = flyer.get()) f->entity().SetActive(false);
    onArrived->Invoke();
    return;
  }
  Place();
}

void CoinGainUI::Place() {
  UIRect* rect = flyer.get();
  const UIRect* to = target.get();
  const Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!rect || !to || !canvas) return;
  const float scale = std::max(canvas->scaleFactor(), 1e-6f);
  const glm::vec2 start = canvas->size() * 0.5f;
  const glm::vec2 end = to->ScreenRect().center() / scale;
  // Eased in and out, on a gentle arc over the straight line.
  const float t = std::clamp(progress(), 0.0f, 1.0f);
  // At t = 0.25 this gives 0.0625 x 2.5, about 0.156 of the way; the lift peaks at 120 when t is
  // 0.5.
  const float eased = t * t * (3.0f - 2.0f * t);
  const glm::vec2 along = start + (end - start) * eased;
  const float lift = std::sin(t * 3.14159265f) * 120.0f;
  rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
  rect->pivot = glm::vec2(0.5f);
  rect->offsetFromAnchors = along + glm::vec2(0.0f, lift);
}

}  // namespace sky
