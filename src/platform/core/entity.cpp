/*
 * Reports an object's changes to its world: Attach registers new components there, and active or
 * parent changes both end in RefreshHierarchy.
 */
#include "platform/core/entity.h"

#include <utility>

#include "platform/core/world.h"

namespace sky {

Entity::Entity(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

Entity::~Entity() = default;

bool Entity::persistent() const {
  // The root's flag decides for the whole tree; a child's own flag has no effect here.
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->entity().persistent_;
}

void Entity::Attach(std::shared_ptr<Component> component) {
  component->owner_ = this;
  // Taken before the move below leaves the pointer null.
  Component& added = *component;
  components_.push_back(std::move(component));
  world_->Register(added);
}

void Entity::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  RefreshActive();
}

void Entity::SetName(std::string name) {
  name_ = std::move(name);
  ++world_->structureVersion_;
}

void Entity::OnParentChanged() {
  RefreshActive();
}

void Entity::RefreshActive() {
  world_->RefreshHierarchy(*this);
}

}  // namespace sky
