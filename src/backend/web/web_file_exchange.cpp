#include "backend/web/web_file_exchange.h"

#include <emscripten.h>

#include <utility>

// web/library.js.
extern "C" {
void skylift_files_offer(int id, const char* name, const char* text);
void skylift_files_pick(int id, double maxBytes);
void skylift_files_share(int id, const char* name, const char* bytes, int length, const char* caption);
}

namespace {

// The exchange of the running world: the page's answers go to it.
sky::WebFileExchange* current = nullptr;

}  // namespace

namespace sky {

WebFileExchange::WebFileExchange() {
  current = this;
}

WebFileExchange::~WebFileExchange() {
  if (current == this) current = nullptr;
}

void WebFileExchange::Offer(const std::string& name, std::string text, OfferDone done) {
  const int id = next_++;
  offers_[id] = std::move(done);
  skylift_files_offer(id, name.c_str(), text.c_str());
}

void WebFileExchange::SharePicture(const std::string& name, std::string png, const std::string& caption,
                                   OfferDone done) {
  const int id = next_++;
  offers_[id] = std::move(done);
  skylift_files_share(id, name.c_str(), png.data(), static_cast<int>(png.size()), caption.c_str());
}

void WebFileExchange::Pick(PickDone done) {
  const int id = next_++;
  picks_[id] = std::move(done);
  skylift_files_pick(id, static_cast<double>(kMaxPickBytes));
}

void WebFileExchange::Offered(int id, FileExchange::Offered answer) {
  const auto it = offers_.find(id);
  if (it == offers_.end()) return;
  ready_.push_back([done = std::move(it->second), answer = std::move(answer)] {
    if (done) done(answer);
  });
  offers_.erase(it);
}

void WebFileExchange::Picked(int id, FileExchange::Picked answer) {
  const auto it = picks_.find(id);
  if (it == picks_.end()) return;
  ready_.push_back([done = std::move(it->second), answer = std::move(answer)] {
    if (done) done(answer);
  });
  picks_.erase(it);
}

void WebFileExchange::Poll() {
  std::vector<std::function<void()>> ready;
  ready.swap(ready_);
  for (const auto& answer : ready) answer();
}

}  // namespace sky

// Called by the page between frames.
extern "C" {

// A download was started (ok 1, `where` what to tell the player) or could not be (ok 0, `where` why).
EMSCRIPTEN_KEEPALIVE void skylift_files_offered(int id, int ok, const char* where) {
  if (!current) return;
  sky::FileExchange::Offered answer;
  answer.ok = ok != 0;
  (answer.ok ? answer.where : answer.failure) = where ? where : "";
  current->Offered(id, std::move(answer));
}

// The picker closed: outcome 0 a file was picked (its name and its `length` bytes, as they are), 1 the
// player cancelled, 2 it could not be read (`failure` says why).
EMSCRIPTEN_KEEPALIVE void skylift_files_picked(int id, int outcome, const char* name, const char* bytes,
                                               int length, const char* failure) {
  if (!current) return;
  sky::FileExchange::Picked answer;
  answer.outcome = outcome == 0   ? sky::FileExchange::Picked::Outcome::Picked
                   : outcome == 1 ? sky::FileExchange::Picked::Outcome::Cancelled
                                  : sky::FileExchange::Picked::Outcome::Failed;
  answer.name = name ? name : "";
  if (bytes && length > 0) answer.text.assign(bytes, static_cast<size_t>(length));
  answer.failure = failure ? failure : "";
  current->Picked(id, std::move(answer));
}
}
