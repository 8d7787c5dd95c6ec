#pragma once

#include <cstdint>

namespace sky {

// What the scene pass of the last frame sent to GL: for tests, and to see what a frame costs.
struct DrawCounts {
  int items = 0;                 // meshes shown by the world (seen or not)
  int batches = 0;               // merged batches of still meshes
  int opaqueDraws = 0;           // draw calls of the opaque pass
  int transparentDraws = 0;      // draw calls of the see-through pass
  int shadowDraws = 0;           // draw calls into the shadow map: 0 when the map was kept
  int receiverParts = 0;         // draw calls of the large receivers, each drawn in parts
  int64_t indicesDrawn = 0;      // triangle corners sent, every scene pass and the shadow map
  int cornerLitDraws = 0;        // draw calls of flat meshes lit at their corners (scene passes)
  int64_t shadowMapsDrawn = 0;   // since the start
  bool stillLayerUsed = false;   // the frame copied the kept layer of still meshes
  bool stillColorOnly = false;   // ... its colour alone, nothing being depth tested against it
  int64_t stillLayersDrawn = 0;  // since the start
};

}  // namespace sky
