#pragma once

#include <utility>

#include "platform/core/signal.h"

namespace sky {

// An event of an ad or a loader, in the words of an ads SDK. The network raises it on the main thread
// between frames (never from inside the call that caused it). Listeners may subscribe, clear the event
// or destroy the ad while it runs: each raise works on the listeners as they stood when it began.
template <class... Args>
class AdEvent : private Signal<Args...> {
 public:
  using typename Signal<Args...>::Listener;

  void Subscribe(Listener listener) { this->Connect(std::move(listener)); }
  void Clear() { this->DisconnectAll(); }
  using Signal<Args...>::connectionCount;
  void Raise(Args... args) const { this->Invoke(args...); }
};

}  // namespace sky
