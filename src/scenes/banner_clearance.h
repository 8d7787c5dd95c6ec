#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class Entity;

// Keeps a bottom-anchored UI element (the building type bar) clear of the sticky ad banner. The
// banner's height follows the screen's density, not the canvas, so on a small window it takes a
// larger share of the canvas. The element stands `gap` canvas units above the strip the banner
// takes, reserved from the first frame on (the banner only arrives once it has loaded, and a bar
// that jumped under a finger would lose the tap), and above a shown "AdBanner" should that be taller;
// never below `baseY`.
class BannerClearance : public ComponentOf<BannerClearance> {
 public:
  float baseY = 0.0f;
  float gap = 12.0f;

  void OnSetUp() override { Place(); }
  void OnFrame() override { Place(); }

 private:
  void Place();
  // Tops of the reserved strip and of the shown banner, in pixels from the bottom of the screen.
  float ReservedTop() const;
  float ShownBannerTop();

  Ref<Entity> banner_;
  bool searched_ = false;
  uint64_t searchedVersion_ = 0;  // of the object trees at the last search
};

}  // namespace sky
