#include "platform/core/game_object.h"

#include "platform/core/world.h"

namespace sky {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::persistent() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().persistent_;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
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

void GameObject::RefreshActive() {
  const Transform* parent = transform_.parent();
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!world_->building()) {
    for (size_t i = 0; i < components_.size(); ++i) {
      // Copy the pointer: a step may add components to this object.
      std::shared_ptr<Component> c = components_[i];
      if (now) world_->RunCreation(*c);
      world_->RefreshEnabled(*c);
    }
  }
  for (Transform* child : std::vector<Transform*>(transform_.children())) child->gameObject().RefreshActive();
}

}  // namespace sky
