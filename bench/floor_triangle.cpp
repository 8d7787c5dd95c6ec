// The minimal floor of the windowed frame figures: `floor_triangle WxH SECONDS` draws one full-screen
// triangle in one flat colour, every frame for SECONDS (see floor_main.h).
#include "backend/flat_triangle_floor.h"
#include "floor_main.h"

int main(int argc, char** argv) {
  return FloorMain<sky::FlatTriangleFloor>(argc, argv, "floor_triangle");
}
