/*
 * Stands in for a real exchange by recording offers in memory and answering picks from a queue
 * filled beforehand. Outcomes are fixed when Offer or Pick is called, but callbacks run only in
 * Poll.
 */
#include "platform/exchange/recording_file_exchange.h"

#include <utility>

namespace sky {

void RecordingFileExchange::Offer(const std::string& name, std::string text, OfferDone done) {
  Offered answer;
  if (offerFailure_.empty()) {
    offered_.push_back({name, std::move(text), {}});
    answer.ok = true;
    answer.where = name;
  } else {
    answer.failure = offerFailure_;
  }
  answers_.push_back([done = std::move(done), answer = std::move(answer)] {
    if (done) done(answer);
  });
}

void RecordingFileExchange::SharePicture(const std::string& name, std::string png, const std::string& caption,
                                         OfferDone done) {
  // Offer adds an entry only when it succeeds, so a grown list means back() is this picture.
  // Without the check, a failed offer would caption an earlier file or call back() on an empty
  // list.
  const size_t before = offered_.size();
  Offer(name, std::move(png), std::move(done));
  if (offered_.size() > before) offered_.back().caption = caption;
}

void RecordingFileExchange::Pick(PickDone done) {
  ++picks_;
  Picked answer;
  // With nothing queued, the answer keeps its default outcome, Cancelled. Each queued entry serves
  // one pick, in the order queued.
  if (!queued_.empty()) {
    answer = std::move(queued_.front());
    queued_.pop_front();
  }
  answers_.push_back([done = std::move(done), answer = std::move(answer)] {
    if (done) done(answer);
  });
}

void RecordingFileExchange::Poll() {
  // An answer may ask again: what it asks for is answered at the next poll.
  std::vector<std::function<void()>> ready;
  ready.swap(answers_);
  for (const auto& answer : ready) answer();
}

void RecordingFileExchange::QueuePick(std::string name, std::string text) {
  Picked picked;
  picked.outcome = Picked::Outcome::Picked;
  picked.name = std::move(name);
  picked.text = std::move(text);
  queued_.push_back(std::move(picked));
}

void RecordingFileExchange::QueueCancel() {
  queued_.push_back(Picked{});
}

void RecordingFileExchange::QueueFailure(std::string failure) {
  Picked picked;
  picked.outcome = Picked::Outcome::Failed;
  picked.failure = std::move(failure);
  queued_.push_back(std::move(picked));
}

}  // namespace sky
