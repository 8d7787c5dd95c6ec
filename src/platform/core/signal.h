#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace sky {

// A list of listeners called in the order they were added. Listeners may add or remove listeners, or
// make the sender go away, while they run: each call works on the list as it stood when the call
// began. A copy of the sender copies its listeners.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  void Connect(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
  }
  void DisconnectAll() { listeners_.clear(); }
  size_t connectionCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace sky
