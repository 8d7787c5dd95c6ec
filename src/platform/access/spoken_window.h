#pragma once

#include <string>

#include "platform/core/component.h"

namespace sky {

// A window (or a notice) that says what it shows when it opens: its texts in the order they stand,
// then its buttons by name. It speaks again when what it shows changes while it is open (a result
// rebuilt), unless followChanges is off (a countdown that would talk over everything).
class SpokenWindow : public ComponentOf<SpokenWindow> {
 public:
  bool followChanges = true;

  void OnStartRunning() override;
  void OnFrame() override;

  // What it says now: its shown texts, then "Buttons: ..." with its shown, interactable buttons.
  std::string Compose() const;

 private:
  std::string said_;
  bool due_ = false;
};

}  // namespace sky
