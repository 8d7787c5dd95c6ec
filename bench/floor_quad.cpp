// The floor of the windowed frame figures: `floor_quad WxH SECONDS` opens a window of the game's kind,
// draws one full-screen lit quad every frame for SECONDS, and prints one FRAMES line in the form of the
// game's --frame-report, so that scripts/bench can give every frame figure as a ratio to this one.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend/frame_stats.h"
#include "backend/lit_quad_floor.h"

int main(int argc, char** argv) {
  int width = 1080, height = 1920;
  double seconds = 10.0;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: floor_quad [WxH] [SECONDS]\n");
    return 2;
  }
  if (argc > 2) seconds = std::atof(argv[2]);
  std::string error;
  const auto stats = sky::LitQuadFloor::Run({width, height}, seconds, &error);
  if (!stats) {
    std::fprintf(stderr, "E floor_quad: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", stats->Line(sky::FrameStats::PeakResidentMegabytes()).c_str());
  return 0;
}
