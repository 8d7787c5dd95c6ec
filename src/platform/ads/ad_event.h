#pragma once

#include <functional>
#include <vector>

namespace sky {

// An event of an ad or a loader. The network raises it on the main thread between frames (never
// from inside the call that caused it). Listeners may subscribe, clear the event or destroy the ad
// while it runs: each raise works on the listeners as they stood when it began.
template <class... Args>
class AdEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void Subscribe(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
  }
  void Clear() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Raise(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace sky
