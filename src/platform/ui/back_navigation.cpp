/*
 * Keeps one back-key handler for the scene and one for an overlay, each tied to an owner. Back()
 * tries the overlay first, and its answer is final: a false from it does not pass the key to the
 * scene.
 */
#include "platform/ui/back_navigation.h"

#include "platform/core/component.h"
#include "platform/core/entity.h"

namespace sky {

void BackNavigation::SetHandler(Component& owner, Handler handler) {
  owner_ = Ref<Component>(owner);
  handler_ = std::move(handler);
}

void BackNavigation::ClearHandler() {
  owner_.reset();
  handler_ = nullptr;
}

bool BackNavigation::hasHandler() const {
  const Component* owner = owner_.get();
  // An owner whose entity is already destroyed counts as gone, even while the Ref still finds it.
  return handler_ && owner && !owner->entity().destroyed();
}

void BackNavigation::SetOverlayHandler(Component& owner, Handler handler) {
  overlayOwner_ = Ref<Component>(owner);
  overlayHandler_ = std::move(handler);
}

void BackNavigation::ClearOverlayHandler() {
  overlayOwner_.reset();
  overlayHandler_ = nullptr;
}

bool BackNavigation::Back() {
  const Component* overlay = overlayOwner_.get();
  if (overlayHandler_ && overlay && !overlay->entity().destroyed()) {
    // Copied so that the handler may clear or replace itself while it runs.
    const Handler handler = overlayHandler_;
    return handler();
  }
  ClearOverlayHandler();
  if (!hasHandler()) {
    ClearHandler();
    return false;
  }
  // A copy: the handler may replace itself while it runs.
  const Handler handler = handler_;
  return handler();
}

}  // namespace sky
