#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/core/routine.h"

namespace sky {

class CopyLinks;
class Entity;
class Transform;
class World;

// A behaviour attached to an object. The world drives its steps:
//   OnCreate   when the object is created (or first becomes active),
//   OnStartRunning   whenever it becomes enabled on an active object; OnStopRunning when that ends,
//   OnSetUp    once, before its first per-frame step,
//   OnFrame   every frame while enabled on an active object,
//   OnContactBegin / OnContactStay  physics contacts (the second in every physics step),
//   OnDestroy  when the object is removed at the end of the frame.
// Derive through ComponentOf<T>, which supplies the copy used by template copies.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // A copy is enabled as the original is; all that the world keeps of a component starts afresh.
  Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Entity& entity() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isRunning() const { return enableSent_; }

  // Runs the routine at once up to its first wait; it then resumes in the frame loop.
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  int PendingRoutines() const;

  virtual std::shared_ptr<Component> Clone() const = 0;
  // Whether this component is of the class that owns kindKey (see ComponentOf) or of one derived
  // from it.
  virtual bool IsKind(const void* /*kindKey*/) const { return false; }
  // Runs on a fresh copy of a template tree, after the whole tree is copied and before any creation
  // step: a component re-points its links into the template to the copy's own parts.
  virtual void RemapLinks(const CopyLinks& /*links*/) {}

  virtual void OnCreate() {}
  virtual void OnStartRunning() {}
  virtual void OnStopRunning() {}
  virtual void OnSetUp() {}
  // A component that does not override it is taken off the per-frame loop after its first call.
  virtual void OnFrame() { updates_ = false; }
  virtual void OnContactBegin(Entity& /*other*/) {}
  virtual void OnContactStay(Entity& /*other*/) {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class Entity;

  Entity* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;     // OnCreate has run
  bool enableSent_ = false;  // OnStartRunning has run without a matching OnStopRunning
  bool started_ = false;     // OnSetUp has run
  bool startQueued_ = false;
  bool updates_ = true;  // OnFrame is overridden (as far as the world knows)
  bool listed_ = false;  // in the world's list of components to update
  uint64_t order_ = 0;   // creation order in the world
};

// Every class declared through ComponentOf has a kind key of its own, so that finding a component of
// a type (Entity::Get and the finds built on it, run many times a frame) is a pointer compare per
// class along the chain instead of a dynamic_cast, which compares type names.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  using DeclaredKind = Derived;
  static const void* KindKey() { return &kindKey_; }

  std::shared_ptr<Component> Clone() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
  bool IsKind(const void* kindKey) const override { return kindKey == &kindKey_ || Base::IsKind(kindKey); }

 private:
  static inline const char kindKey_ = 0;
};

// A class declared through ComponentOf for itself.
template <class T>
concept HasKindKey = requires {
  typename T::DeclaredKind;
}
&&std::is_same_v<typename T::DeclaredKind, T>;

// The component as a T, or null: by kind key for a class declared through ComponentOf, by
// dynamic_cast for any other (a plain base class, or a class derived further without ComponentOf).
template <class T>
T* ComponentCast(Component* component) {
  if constexpr (HasKindKey<std::remove_const_t<T>>) {
    return component && component->IsKind(T::KindKey()) ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}

}  // namespace sky
