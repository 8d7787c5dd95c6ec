#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world_system.h"

namespace sky {

class LiveRegion;
class RecordingLiveRegion;

// What the game says aloud for a player who cannot see it: world.System<Announcer>(). The game says
// what the screen shows as it changes (a hint, a drop's word, a window's figures); the announcer
// passes it politely to the live region, at most once a frame: what was said during a frame goes
// out at its end as one text, in the order said. A text said again while it is still the latest (the
// same frame, or within kRepeatSeconds of real time) is said once: a window that shows the same
// figures twice in a row does not repeat itself.
class Announcer : public WorldSystem {
 public:
  static constexpr double kRepeatSeconds = 2.0;
  static constexpr size_t kHistoryLength = 16;

  explicit Announcer(World& world);
  ~Announcer() override;

  // Null puts a fresh RecordingLiveRegion back.
  void SetLiveRegion(std::unique_ptr<LiveRegion> region);
  // The current region if it is a RecordingLiveRegion, else null.
  RecordingLiveRegion* recordingLiveRegion();

  // Says a text (surrounding spaces dropped; an empty one says nothing).
  void Say(std::string_view text);
  // Sentences joined as a reader expects: a full stop between them unless the first ends one.
  static void AppendSentence(std::string& to, std::string_view text);

  void OnFrameEnd() override;

  // Texts that went to the region, oldest first (at most kHistoryLength), and how many in all.
  const std::deque<std::string>& history() const { return history_; }
  int64_t said() const { return said_; }
  // What waits for the end of this frame, in the order said.
  const std::vector<std::string>& pending() const { return pending_; }

 private:
  bool Repeats(std::string_view text) const;

  std::unique_ptr<LiveRegion> region_;
  std::vector<std::string> pending_;
  std::deque<std::string> history_;
  double lastSaidAt_ = -1e9;
  int64_t said_ = 0;
};

}  // namespace sky
