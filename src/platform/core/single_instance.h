#pragma once

#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace sky {

// The single-instance rule: a component type with one live instance, reachable as T::Instance().
// The link is weak, so the instance reads as absent once its object is gone and every new world
// (or test) starts clean. A destroyed object counts as absent.
template <class T>
class SingleInstance {
 public:
  static T* Instance() {
    T* t = instance_.get();
    return t && !t->entity().destroyed() ? t : nullptr;
  }

 protected:
  // In the creation step: if another live instance exists, the newcomer destroys its own object and
  // returns false; otherwise it becomes the instance (and, when asked, survives scene loads).
  static bool ClaimInstance(T& self, bool persistent) {
    T* current = Instance();
    if (current && current != &self) {
      self.world().Destroy(self.entity());
      return false;
    }
    instance_ = Ref<T>(&self);
    if (persistent) self.world().KeepAcrossScenes(self.entity());
    return true;
  }

  // Variant: a newcomer that finds another live instance destroys its own object, and becomes the
  // instance in either case.
  static void ClaimInstanceReplacing(T& self) {
    T* current = Instance();
    if (current && current != &self) self.world().Destroy(self.entity());
    instance_ = Ref<T>(&self);
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace sky
