#pragma once

#include "platform/core/component.h"

namespace sky {

// Turns its object about its own up axis at a steady rate: the drone's rotors.
class Spinner : public ComponentOf<Spinner> {
 public:
  float degreesPerSecond = 900.0f;

  void OnFrame() override;
};

}  // namespace sky
