#pragma once

namespace sky {

// Keeps a still window from drawing at full speed. After every frame the loop tells it how long the
// frame took, whether its picture differed from the one before and whether the player did anything
// (any window event).
//
// With no input for kIdleAfterSeconds it turns unattended: motion that is only for show then goes in steps
// of a tenth of a second (AmbientMotion), so the picture changes at most that often. Once it has
// changed no more often than that for kIdleAfterSeconds more (a still picture at once), the pacer
// turns idle and asks the loop to wait (for the next event, at most) so that frames come at about
// kIdleFrameSeconds, just after each step of that motion: the game keeps running at that rate, its
// clock and income included, and draws only the frames that changed.
//
// Input wakes it at once. So does an animation: after a frame that changed while idle the next one
// comes kProbeSeconds later, and when that one changed too the picture moves faster than the idle
// rate would show. A label that ticks once a second (the balance) changes one frame and is drawn at
// the idle rate.
class IdlePacer {
 public:
  static constexpr double kIdleAfterSeconds = 0.5;
  static constexpr double kIdleFrameSeconds = 0.1;
  static constexpr double kProbeSeconds = 1.0 / 30.0;
  // Changes closer than this are an animation.
  static constexpr double kFastChangeSeconds = kIdleFrameSeconds / 2.0;
  // How long after a step of the shown motion the idle frame comes, so that its step is surely in.
  static constexpr double kAfterStepSeconds = 0.002;

  void Record(double frameSeconds, bool pictureChanged, bool input);

  bool idle() const { return idle_; }
  bool unattended() const { return quietSeconds_ >= kIdleAfterSeconds - kSlack; }
  // How long to wait before the next frame, when this one has already taken `busySeconds` and the
  // shown motion takes its next step in `toNextStep` seconds (0: it takes none).
  double WaitSeconds(double busySeconds, double toNextStep = 0.0) const;

 private:
  // Thirty frames of 1/60 s are half a second, whatever the rounding of their sum says.
  static constexpr double kSlack = 1e-9;
  void Wake();

  bool idle_ = false;
  bool probe_ = false;         // the next frame tells a change now and then from an animation
  double quietSeconds_ = 0.0;  // since the last input
  double stillSeconds_ = 0.0;  // since the picture last changed faster than the idle rate
  double sinceChange_ = 1e9;   // since the picture last changed
};

}  // namespace sky
