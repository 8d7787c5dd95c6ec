#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/mesh.h"

namespace sky {

// Builds the game's low-poly meshes from flat-shaded pieces, each with its own vertex colour. Every
// face is given with the direction it should face; the builder winds it counter-clockwise seen from
// there, so the backend's back-face culling never eats a face whatever order the corners came in.
class MeshBuilder {
 public:
  // A convex planar polygon (three corners or more) facing `outward`.
  void AddPolygon(const std::vector<glm::vec3>& corners, Color color, glm::vec3 outward);
  void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color, glm::vec3 outward);

  // An axis-aligned box.
  void AddBox(glm::vec3 center, glm::vec3 size, Color color);
  // A flat rectangle lying on the face of an axis-aligned box that faces `normal` (one of the six
  // axis directions), lifted off it by a hair so it draws over the face: windows, doors, signs.
  // `size` is the rectangle's width along the face and its height: along Y on a wall, along Z on
  // a floor or a ceiling.
  // A decal on a decal goes one `layer` higher.
  void AddDecal(glm::vec3 center, glm::vec3 normal, glm::vec2 size, Color color, int layer = 0);

  // A solid with a rectangular base and a smaller rectangular top (a truncated pyramid); a top of
  // size zero makes a pyramid. Base centred on `baseCenter`, sizes along X and Z.
  void AddFrustum(glm::vec3 baseCenter, glm::vec2 baseSize, glm::vec2 topSize, float height, Color color);
  // A gable roof over a rectangle: two slopes meeting at a ridge along X (or along Z), with
  // triangular gable ends in `gableColor`.
  void AddGableRoof(glm::vec3 baseCenter, glm::vec2 baseSize, float height, bool ridgeAlongX, Color roofColor,
                    Color gableColor);
  // A vertical prism of `sides` sides around a circle (a cylinder, a disc); `topRadius` differs from
  // `radius` for a truncated cone, and 0 makes a cone.
  void AddCylinder(glm::vec3 baseCenter, float radius, float topRadius, float height, int sides, Color color);
  // A faceted half sphere standing on its flat side.
  void AddDome(glm::vec3 baseCenter, float radius, int sides, int rings, Color color);

  bool empty() const { return mesh_.positions.empty(); }
  // The mesh with its bounds computed, ready to be shared.
  std::shared_ptr<const Mesh> Build();

 private:
  // The side of a (truncated) cone, with the caps asked for.
  void AddRing(glm::vec3 baseCenter, float radius, float topRadius, float height, int sides, Color color,
               bool bottomCap, bool topCap);

  Mesh mesh_;
};

}  // namespace sky
