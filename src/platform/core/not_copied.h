#pragma once

#include <type_traits>
#include <utility>

namespace sky {

// A member of a component that a copy does not take over: what a component builds up while it runs
// (whether its listeners are bound, what its window shows, its timers, its loaders, the listeners
// others connected to it). The component's copy is the language's own, so every setting and link is
// copied, a field added later included, and only what is declared NotCopied starts afresh in the
// copy, as T{} does in a new component. A link into the copied tree is re-pointed in RemapLinks.
template <class T>
class NotCopied {
 public:
  NotCopied() = default;
  NotCopied(const NotCopied& /*other*/) {}
  // Taking the value out goes through *: a NotCopied moved from would hand over nothing.
  NotCopied(NotCopied&&) = delete;
  NotCopied& operator=(const NotCopied&) = delete;
  ~NotCopied() = default;

  NotCopied& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }

  operator const T&() const { return value_; }
  // A test of a value that tests as true or false (a pointer, a function, an optional).
  explicit operator bool() const requires(std::is_class_v<T>&& std::is_constructible_v<bool, const T&>) {
    return static_cast<bool>(value_);
  }
  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  // The members of the value; of what it points at when it is a pointer or a smart pointer.
  decltype(auto) operator->() { return Arrow(value_); }
  decltype(auto) operator->() const { return Arrow(value_); }

 private:
  template <class V>
  static decltype(auto) Arrow(V& value) {
    if constexpr (std::is_pointer_v<T> || requires { value.operator->(); })
      return (value);
    else
      return &value;
  }

  T value_{};
};

}  // namespace sky
