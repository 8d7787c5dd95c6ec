/*
 * Sets up an object's parts and hands components and active or parent changes to the world, which
 * does the follow-up work.
 */
#include "platform/core/game_object.h"

#include "platform/core/world.h"

namespace sky {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::persistent() const {
  // Climbs to the root, whose flag alone counts.
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().persistent_;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
  // The owner is set before Register, so the world receives a component that can already reach its
  // object.
  component->owner_ = this;
  components_.push_back(component);
  world_->Register(*component);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::OnParentChanged() { RefreshActive(); }

void GameObject::RefreshActive() { world_->RefreshHierarchy(*this); }

}  // namespace sky
