#pragma once

#include "platform/core/component.h"
#include "platform/math/bounds.h"
#include "platform/render/color.h"
#include "platform/render/mesh.h"

namespace sky {

// How the backend shades a mesh.
enum class MeshShading {
  Lit,    // sun with shadows and sky light: everything solid
  Unlit,  // its own colour at full brightness, no shadow cast or received: markers that must read at
          // a glance, such as the planning grid's highlight frames
  Water,  // lit, with the sun's glints and a ripple pattern on a surface facing up
};

// Draws the mesh of the MeshHolder on the same object in one colour (multiplied with the mesh's
// vertex colours). Each drawer holds its own colour: setting it never changes another object,
// copies of the same template included. A disabled drawer is not drawn.
class MeshDrawer : public ComponentOf<MeshDrawer> {
 public:
  MeshDrawer() = default;
  explicit MeshDrawer(Color color) : color_(color) {}

  MeshShading shading = MeshShading::Lit;

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  // The mesh of this object's MeshHolder, or null.
  const Mesh* mesh() const;

  // The world-space axis-aligned box around the mesh's local box carried by the object's
  // local-to-world matrix (rotations and scales of the parents included). Without a mesh: a box of
  // size zero at the object's world position.
  Bounds worldBounds() const;

 private:
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace sky
