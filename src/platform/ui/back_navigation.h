#pragma once

#include <functional>

#include "platform/core/ref.h"
#include "platform/core/world_system.h"

namespace sky {

class Component;

// The device's back key (Escape on a desktop): world.System<BackNavigation>(). A scene registers
// what the key does, usually closing its topmost open window the way its own close button would;
// with nothing registered the key does nothing. The handler belongs to a component of the scene and
// is dropped with it, so a handler never outlives the objects it reaches.
class BackNavigation : public WorldSystem {
 public:
  // True when the key did something.
  using Handler = std::function<bool()>;

  explicit BackNavigation(World& world) : WorldSystem(world) {}

  // Replaces the handler.
  void SetHandler(Component& owner, Handler handler);
  void ClearHandler();
  bool hasHandler() const;

  // A handler that goes before the scene's, for what is drawn over every scene (a full-screen
  // advertisement). It is dropped with its owner like the scene's, and leaves the scene's in place.
  void SetOverlayHandler(Component& owner, Handler handler);
  void ClearOverlayHandler();

  // The key was pressed: runs the overlay's handler, else the scene's; false when there is none (or
  // it did nothing).
  bool Back();

 private:
  Ref<Component> owner_;
  Handler handler_;
  Ref<Component> overlayOwner_;
  Handler overlayHandler_;
};

}  // namespace sky
