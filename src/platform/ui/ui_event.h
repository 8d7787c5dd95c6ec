#pragma once

#include <functional>
#include <vector>

namespace sky {

// A list of listeners that a UI control calls, in the order they were added. Listeners may add or
// remove listeners, or make the control go away, while they run: each call works on the list as it
// stood when the call began. A template copy copies the listeners with the control.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace sky
