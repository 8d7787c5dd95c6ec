#pragma once

namespace sky {

// Exit status of a run: every headless script and command line ends with one of these.
enum ExitStatus : int {
  kExitOk = 0,
  kExitFailed = 1,  // an expect failed or a wait-until timed out
  kExitUsage = 2,   // a script or command-line error, or a game that could not start
};

}  // namespace sky
