#pragma once

#include <functional>
#include <string>
#include <utility>

namespace sky {

// Where a file the player keeps leaves the game and where one comes back in: a folder on a desktop,
// the browser's download and file picker on the web, a RecordingFileExchange in tests and headless
// runs. A browser answers later (the picker waits for the player), so every answer is a callback,
// made on the main thread between frames (Poll), never from inside Offer or Pick.
class FileExchange {
 public:
  struct Offered {
    bool ok = false;
    std::string where;    // what to tell the player: the file's place, or "Downloads"
    std::string failure;  // why it could not be kept
  };
  struct Picked {
    enum class Outcome { Picked, Cancelled, Failed };
    Outcome outcome = Outcome::Cancelled;
    std::string name;     // the file's own name
    std::string text;     // its whole content
    std::string failure;  // why nothing could be picked
  };
  using OfferDone = std::function<void(Offered)>;
  using PickDone = std::function<void(Picked)>;

  // The largest file taken in; anything longer is no city file.
  static constexpr size_t kMaxPickBytes = 64u << 20;

  virtual ~FileExchange() = default;

  // Hands `text` to the player as a file called `name` (the platform may change the name to keep an
  // older file of that name).
  virtual void Offer(const std::string& name, std::string text, OfferDone done) = 0;
  // Hands a picture (the bytes of a PNG) to the player with a line about it: through the platform's
  // share sheet where it has one (a browser's), else kept as a file as Offer keeps one.
  virtual void SharePicture(const std::string& name, std::string png, const std::string& /*caption*/,
                            OfferDone done) {
    Offer(name, std::move(png), std::move(done));
  }
  // Lets the player choose a file to bring in.
  virtual void Pick(PickDone done) = 0;
  // Main thread, once a frame: delivers the answers that have come.
  virtual void Poll() = 0;
};

}  // namespace sky
