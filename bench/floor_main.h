#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend/frame_stats.h"

// The body of a floor program, `NAME WxH SECONDS`: draws the Floor's frames in a window of the game's
// kind for SECONDS and prints one FRAMES line in the form of the game's --frame-report, so that
// scripts/bench can give every frame figure as a ratio to it.
template <class Floor>
int FloorMain(int argc, char** argv, const char* name) {
  int width = 1080, height = 1920;
  double seconds = 10.0;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: %s [WxH] [SECONDS]\n", name);
    return 2;
  }
  if (argc > 2) seconds = std::atof(argv[2]);
  std::string error;
  const auto stats = Floor::Run({width, height}, seconds, &error);
  if (!stats) {
    std::fprintf(stderr, "E %s: %s\n", name, error.c_str());
    return 1;
  }
  std::printf("%s\n", stats->Line(sky::FrameStats::PeakResidentMegabytes()).c_str());
  return 0;
}
