#pragma once

#include <optional>
#include <string>

#include "platform/core/world_system.h"
#include "platform/exchange/file_exchange.h"

namespace sky {

// A picture of the screen that the game hands to the player: world.System<PictureShare>(). The game
// asks for it in the frame whose drawing should be the picture; the backend that draws the frames
// reads that frame once it is drawn (before it is shown) and hands its PNG to the file exchange's
// SharePicture. Where nothing draws (a headless run, a test), the request goes to the exchange at the
// end of its frame with no picture, so what was asked for is still seen.
class PictureShare : public WorldSystem {
 public:
  struct Request {
    std::string name;     // the file's name, ".png"
    std::string caption;  // the line that goes with it
    FileExchange::OfferDone done;
  };

  explicit PictureShare(World& world) : WorldSystem(world) {}

  // One request at a time: false while another waits for its frame.
  bool Ask(Request request);
  bool pending() const { return request_.has_value(); }

  // The backend draws the frames from now on, and takes each request after drawing its frame.
  void SetPainted(bool painted) { painted_ = painted; }
  std::optional<Request> Take();
  // Hands the picture of a taken request to the world's file exchange.
  void Deliver(Request request, std::string png);

  void OnFrameEnd() override;

 private:
  std::optional<Request> request_;
  bool painted_ = false;
};

}  // namespace sky
