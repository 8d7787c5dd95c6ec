#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/world_system.h"
#include "platform/ui/rect.h"

namespace sky {

class Component;

// One thing the player can act on, as a screen reader and the keyboard see it.
struct AccessibleControl {
  enum class Role : uint8_t { Button, Slider, TextField, Cell };

  std::string id;     // stable while it is shown: the object's name, or what its source calls it
  std::string label;  // what is read out
  Role role = Role::Button;
  Rect rect;  // on the screen, pixels from the bottom left
  // What acting on it does (a click, a tap on the cell, the focus for typing).
  std::function<void()> activate;
  // A slider moves by this many steps (negative: down); null for other roles.
  std::function<void(int)> adjust;

  // Equal as the page would show it: same id, label, role and rectangle to a pixel.
  bool SameAs(const AccessibleControl& other) const;
};

// The controls shown and usable now, in the order a reader and the Tab key go through them:
// world.System<AccessibleControls>(). The UI's own controls come first: every shown, interactable
// button, slider and input field that a press at its centre would reach (so a window covers what
// lies under it), row by row from the top of the screen, left to right in a row. Then what the scene
// adds: a source (the planning grid's cells) appends controls of its own, and is dropped with the
// component that added it.
//
// The list is made on demand, at most once a frame; version() grows each time it comes out
// different from the one before, so the page rebuilds its mirror only then.
class AccessibleControls : public WorldSystem {
 public:
  using Source = std::function<void(std::vector<AccessibleControl>&)>;

  explicit AccessibleControls(World& world) : WorldSystem(world) {}

  // One source per component; setting it again replaces the earlier one.
  void AddSource(Component& owner, Source source);

  const std::vector<AccessibleControl>& Current();
  // The control of that id shown now, or null.
  const AccessibleControl* Find(const std::string& id);
  int64_t version();

 private:
  void Make(std::vector<AccessibleControl>& out);
  void CollectUi(std::vector<AccessibleControl>& out);

  struct Owned {
    Ref<Component> owner;
    Source source;
  };
  std::vector<Owned> sources_;
  std::vector<AccessibleControl> controls_;
  int64_t madeAtFrame_ = -2;
  int64_t version_ = 0;
};

}  // namespace sky
