#pragma once

namespace sky {

class StateDump;

// The dump members read straight off the UI: "labels" (object name -> text of every active label and
// input field), "windows" (each window or panel of the scene contract that the scene holds -> whether
// it is shown) and "buttons" (object name -> shown, interactable, colour).
class UiDumpMembers {
 public:
  static void Add(StateDump& dump);
};

}  // namespace sky
