#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/exchange/file_exchange.h"

namespace sky {

// The file exchange of a headless run and of a test: what the game offers is kept in memory, and a
// pick hands over what the test queued (nothing queued: the player cancelled). Answers come at the next
// Poll, as a browser's would.
class RecordingFileExchange : public FileExchange {
 public:
  struct File {
    std::string name;
    std::string text;
    std::string caption;  // a shared picture's line
  };

  void Offer(const std::string& name, std::string text, OfferDone done) override;
  void SharePicture(const std::string& name, std::string png, const std::string& caption,
                    OfferDone done) override;
  void Pick(PickDone done) override;
  void Poll() override;

  // What the next pick hands over.
  void QueuePick(std::string name, std::string text);
  void QueueCancel();
  void QueueFailure(std::string failure);
  // Offers fail from now (a full disk, a download the browser blocked) with this reason; empty: they
  // work again.
  void FailOffers(std::string failure) { offerFailure_ = std::move(failure); }

  // Every file offered so far, oldest first.
  const std::vector<File>& offered() const { return offered_; }
  int picks() const { return picks_; }

 private:
  std::vector<File> offered_;
  std::deque<Picked> queued_;
  std::string offerFailure_;
  std::vector<std::function<void()>> answers_;
  int picks_ = 0;
};

}  // namespace sky
