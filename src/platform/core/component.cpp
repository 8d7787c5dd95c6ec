/*
 * Passes a component's requests on to its owner's world, so all of them except SetEnabled need an
 * attached component.
 */
#include "platform/core/component.h"

#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace sky {

Transform& Component::transform() const {
  return owner_->transform();
}
World& Component::world() const {
  return owner_->world();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Attach there is no world to tell, so only the flag changes.
  if (owner_) owner_->world().RefreshEnabled(*this);
}

void Component::StartRoutine(Routine routine) {
  World& w = world();
  w.routines().Start(this, std::move(routine), w.time().time);
}

void Component::StopAllRoutines() {
  world().routines().StopAll(this);
}

int Component::PendingRoutines() const {
  return world().routines().PendingCount(this);
}

}  // namespace sky
