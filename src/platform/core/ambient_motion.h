#pragma once

#include <cstdint>

#include "platform/core/world_system.h"

namespace sky {

// The pace of motion that is only there to catch the eye: a hint's bob, a lit cell's pulse. While
// nobody is at the controls (unattended, as the window's loop says), such motion holds still between
// steps of kStepSeconds on one grid of the world's real clock, all of it at once: the picture
// then changes ten times a second instead of every frame, and a window can draw only those frames.
// Each motion keeps its own clock running and shows where that clock stands whenever it does not
// hold. Headless and in scripts it is never unattended.
class AmbientMotion : public WorldSystem {
 public:
  static constexpr double kStepSeconds = 0.1;

  using WorldSystem::WorldSystem;

  void SetUnattended(bool unattended) { unattended_ = unattended; }
  bool unattended() const { return unattended_; }

  // Whether such motion shows what it showed in the frame before: unattended, and no step began since.
  // A slow motion may take only every `stepsEach`-th step (on the same grid): fewer changes, each
  // of which may cost a frame drawn whole.
  bool Holds(int stepsEach = 1) const;
  // Real seconds until the next step while unattended (above 0, at most kStepSeconds), else 0.
  double SecondsToNextStep() const;

  void OnFrameBegin() override;

 private:
  int64_t StepNow() const;

  bool unattended_ = false;
  int64_t lastStep_ = -1;  // the step at the end of the frame before
};

}  // namespace sky
