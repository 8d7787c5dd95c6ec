// The floor of the windowed frame figures: `floor_quad WxH SECONDS` draws one full-screen quad lit as
// the game lights its ground, every frame for SECONDS (see floor_main.h).
#include "backend/lit_quad_floor.h"
#include "floor_main.h"

int main(int argc, char** argv) {
  return FloorMain<sky::LitQuadFloor>(argc, argv, "floor_quad");
}
