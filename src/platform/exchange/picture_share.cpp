/*
 * Holds one picture request until the painting backend takes it or, when nothing paints, sends it
 * on with an empty PNG at frame end.
 */
#include "platform/exchange/picture_share.h"

#include <utility>

#include "platform/core/world.h"
#include "platform/exchange/safekeeping.h"

namespace sky {

bool PictureShare::Ask(Request request) {
  if (request_) return false;
  request_ = std::move(request);
  return true;
}

std::optional<PictureShare::Request> PictureShare::Take() {
  // Moving alone would leave request_ engaged, and Ask would keep refusing.
  return std::exchange(request_, std::nullopt);
}

void PictureShare::Deliver(Request request, std::string png) {
  world().System<Safekeeping>().files().SharePicture(request.name, std::move(png), request.caption,
                                                     std::move(request.done));
}

void PictureShare::OnFrameEnd() {
  if (painted_ || !request_) return;
  if (std::optional<Request> taken = Take()) Deliver(std::move(*taken), {});
}

}  // namespace sky
