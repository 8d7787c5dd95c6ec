#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace sky {

class World;

// A named object of a scene: tag, layer, active flag, a transform and its components.
// Objects are made, copied and destroyed through the World.
class Entity : public std::enable_shared_from_this<Entity> {
 public:
  Entity(World& world, std::string name);
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  ~Entity();

  const std::string& name() const { return name_; }
  // A new name changes what a find by name sees, so it counts as a change of the object trees.
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool HasTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool active() const { return active_; }
  bool activeInTree() const { return activeInTree_; }
  void SetActive(bool active);

  // Marked for removal at the end of this frame; counts as absent for finds and single instances.
  bool destroyed() const { return destroyed_; }
  bool persistent() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }

  // Adds a component. Outside a scene build its creation and enable steps run at once.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  // The first component of type T on this object, or null.
  template <class T>
  T* Get() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }

  // The first T on this object or, failing that, on its active descendants (depth first).
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (T* t = Get<T>()) return t;
    for (Transform* child : transform_.children()) {
      const Entity& c = child->entity();
      if (!includeInactive && !c.active()) continue;
      if (T* t = c.GetInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  // Every T on this object and its (active, unless asked) descendants, depth first.
  template <class T>
  std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Called by Transform when the parent changes: the active and destroyed states may change with it.
  void OnParentChanged();

 private:
  friend class World;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (Transform* child : transform_.children()) {
      const Entity& c = child->entity();
      if (!includeInactive && !c.active()) continue;
      c.CollectInChildren(out, includeInactive);
    }
  }

  void Attach(std::shared_ptr<Component> component);
  void RefreshActive();

  World* world_;
  std::string name_;
  std::string tag_;  // empty: no tag
  int layer_ = 0;
  bool active_ = true;
  bool activeInTree_ = true;
  bool destroyed_ = false;         // destroyed itself or under a destroyed ancestor
  bool destroyRequested_ = false;  // World::Destroy was called on this very object
  bool removing_ = false;          // taken in the current round of end-of-frame removal
  bool persistent_ = false;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
std::weak_ptr<T> Ref<T>::MakeWeak(T* target) {
  if constexpr (std::is_same_v<std::remove_const_t<T>, Transform>) {
    auto owner = target->entity().weak_from_this().lock();
    return owner ? std::shared_ptr<T>(owner, target) : std::weak_ptr<T>();
  } else if constexpr (std::is_base_of_v<Entity, T>) {
    return std::static_pointer_cast<T>(target->weak_from_this().lock());
  } else {
    auto self = target->weak_from_this().lock();
    return self ? std::shared_ptr<T>(self, target) : std::weak_ptr<T>();
  }
}

}  // namespace sky
