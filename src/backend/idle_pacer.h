#pragma once

namespace sky {

// Keeps a still window from drawing at full speed. After every frame the loop tells it how long the
// frame took, whether its picture differed from the one before and whether the player did anything
// (any window event). Once the picture has stood still for kIdleAfterSeconds with no input, the
// pacer turns idle and asks the loop to wait (for the next event, at most) so that frames come at
// about kIdleFrameSeconds: the game keeps running at that rate, its clock and income included.
//
// Input wakes it at once. A change of the picture while idle wakes it only when the next frame
// changes too: an animation changes every frame, while a label that ticks once a second (the
// balance) changes one frame and is drawn at the idle rate.
class IdlePacer {
 public:
  static constexpr double kIdleAfterSeconds = 0.5;
  static constexpr double kIdleFrameSeconds = 0.1;
  static constexpr int kChangedFramesToWake = 2;

  void Record(double frameSeconds, bool pictureChanged, bool input);

  bool idle() const { return idle_; }
  // How long to wait before the next frame, when this one has already taken `busySeconds`.
  double WaitSeconds(double busySeconds) const;

 private:
  void Wake();

  bool idle_ = false;
  double stillSeconds_ = 0.0;
  int changedWhileIdle_ = 0;
};

}  // namespace sky
