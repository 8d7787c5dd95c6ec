#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ref.h"
#include "platform/core/world_system.h"

namespace sky {

class Entity;
struct AccessibleControl;

// Playing with the keys alone: world.System<KeyboardFocus>(). The keyboard's focus is on one of the
// controls shown now (AccessibleControls) or on none. Tab and Shift+Tab go through them in their
// order, round and round; an arrow goes to the nearest control that way on the screen (on a focused
// slider, left and right move its value instead). Enter and Space act on the focused control as a
// tap would; with none focused they are the scene's own action for the frame that follows
// (primaryPressed: the construction drops its block). While an input field is being edited, Enter
// ends the edit and Space is typed. Escape is the back key (BackNavigation). A control that goes (its window
// closed) takes the focus with it, and a press of the pointer takes it away: a player who touches
// the screen sees no ring.
//
// While a control has the focus, a ring is drawn round it over every window, in a canvas of its own
// ("FocusRing") that lives across scenes.
class KeyboardFocus : public WorldSystem {
 public:
  enum class Key : uint8_t { Tab, ShiftTab, Left, Right, Up, Down, Enter, Space, Escape };
  static constexpr int kRingSortingOrder = 20000;

  explicit KeyboardFocus(World& world) : WorldSystem(world) {}

  void Press(Key key);
  // The focus goes to this control (the page's mirror of it took the focus); an unknown id clears it.
  void Focus(const std::string& id);
  void Clear() { focusedId_.clear(); }

  // The id of the focused control, empty when none; and the control itself while it is shown.
  const std::string& focusedId() const { return focusedId_; }
  const AccessibleControl* focused();

  // Activate was pressed with no control focused, for the frame that follows.
  bool primaryPressed() const { return primary_; }
  int64_t primaryPresses() const { return primaryPresses_; }

  void OnInput() override;
  void OnFrameEnd() override;

 private:
  void Activate();
  void Move(Key key);
  void PlaceRing();
  Entity& Ring();

  std::string focusedId_;
  bool primary_ = false;
  bool primaryHeld_ = false;  // pressed between frames, shown to the next one
  int64_t primaryPresses_ = 0;
  Ref<Entity> ring_;
};

}  // namespace sky
