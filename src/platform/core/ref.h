#pragma once

#include <memory>

namespace sky {

// A weak link to a scene object, a component or a transform. It reads as absent once the target has
// been removed from the world (at the end of the frame in which it was destroyed), so no link ever
// dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& target) : target_(target) {}
  template <class U>
  Ref(const Ref<U>& other) : target_(other.weak()) {}
  // Links to a live target owned by the world (objects, components, transforms).
  Ref(T* target) : target_(target ? MakeWeak(target) : std::weak_ptr<T>()) {}
  Ref(T& target) : target_(MakeWeak(&target)) {}

  T* get() const { return target_.lock().get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return !target_.expired(); }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { target_.reset(); }
  const std::weak_ptr<T>& weak() const { return target_; }

 private:
  static std::weak_ptr<T> MakeWeak(T* target);
  std::weak_ptr<T> target_;
};

}  // namespace sky
