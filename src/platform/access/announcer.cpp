/*
 * Collects the texts said during a frame and hands them to the live region as one text when the
 * frame ends. Say trims and queues a text unless Repeats turns it away. OnFrameEnd joins and
 * empties the queue, and the joined text becomes the latest history entry, against which later
 * texts are compared.
 */
#include "platform/access/announcer.h"

#include "platform/access/recording_live_region.h"
#include "platform/core/world.h"

namespace sky {
namespace {

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t begin = text.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

}  // namespace

void Announcer::AppendSentence(std::string& to, std::string_view text) {
  if (text.empty()) return;
  if (!to.empty()) {
    const char end = to.back();
    if (end != '.' && end != '!' && end != '?' && end != ':') to += '.';
    to += ' ';
  }
  to += text;
}

Announcer::Announcer(World& world) : WorldSystem(world), region_(std::make_unique<RecordingLiveRegion>()) {}

Announcer::~Announcer() = default;

void Announcer::SetLiveRegion(std::unique_ptr<LiveRegion> region) {
  region_ = region ? std::move(region) : std::make_unique<RecordingLiveRegion>();
}

RecordingLiveRegion* Announcer::recordingLiveRegion() {
  return dynamic_cast<RecordingLiveRegion*>(region_.get());
}

// While texts wait, only those count. With none waiting, the text is compared with the whole of
// the last announcement, so "A" said just after "A. B" went out is no repeat.
bool Announcer::Repeats(std::string_view text) const {
  for (const std::string& part : pending_)
    if (part == text) return true;
  if (!pending_.empty() || history_.empty() || history_.back() != text) return false;
  return world().time().realSecondsSinceStart - lastSaidAt_ < kRepeatSeconds;
}

void Announcer::Say(std::string_view text) {
  text = Trimmed(text);
  if (text.empty() || Repeats(text)) return;
  pending_.emplace_back(text);
}

void Announcer::OnFrameEnd() {
  if (pending_.empty()) return;
  std::string text;
  for (const std::string& part : pending_) AppendSentence(text, part);
  pending_.clear();
  region_->Announce(text);
  // Moves the text away, so this has to come after Announce.
  history_.push_back(std::move(text));
  if (history_.size() > kHistoryLength) history_.pop_front();
  lastSaidAt_ = world().time().realSecondsSinceStart;
  ++said_;
}

}  // namespace sky
