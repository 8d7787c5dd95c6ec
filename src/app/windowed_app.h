#pragma once

#include "app/command_line.h"
#include "app/game_content.h"

namespace sky {

// The windowed run of skylift: the game in a window with mouse, touch and sound, at the real frame
// rate and on the real wall clock. The flags of a headless run work here too:
//   --autoplay N       the built-in player plays first, then the window is the player's;
//   --script FILE      the script plays in the window at 60 game frames a second (simulated clock)
//                      and its exit status is the run's;
//   --screenshot FILE  the frame drawn once --after SECONDS (default 0) of play have passed goes to a
//                      PNG, and the run ends with 0 (a failed write: 1);
//   --frame-report S   after S seconds of play one FRAMES line with the frame figures, then the end
//                      (the frames are not paced meanwhile: the rate is what the machine can draw);
//   --after SECONDS    alone: the run ends after that much play.
// Without a display the run says how to play headless and ends with 2.
class WindowedApp {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static constexpr float kMaxFrameSeconds = 0.1f;

  static int Run(const CommandLineOptions& options, const GameContent& content);
};

}  // namespace sky
