/*
 * Turns simple solids into one triangle list with a normal and a colour per vertex. Each shape
 * breaks itself into flat faces and passes them, directly or through AddQuad, to AddPolygon, the
 * one place that appends to the mesh and settles winding. Shapes pile up in mesh_ in call order,
 * and Build computes the bounds and returns a copy.
 */
#include "scenes/art/mesh_builder.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace sky {
namespace {

constexpr float kTwoPi = 6.2831853f;
// How far a decal stands off its face: enough for the depth buffer, too little to see.
constexpr float kDecalLift = 0.004f;

// The plain average of the corners; the list must not be empty, since the sum is divided by its
// size.
glm::vec3 Centroid(const std::vector<glm::vec3>& points) {
  glm::vec3 sum(0.0f);
  for (const glm::vec3& p : points) sum += p;
  return sum / static_cast<float>(points.size());
}

// Angle 0 lies on +X and a quarter turn on +Z; the height stays that of the centre.
glm::vec3 OnCircle(glm::vec3 center, float radius, float angle) {
  return center + glm::vec3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
}

}  // namespace

void MeshBuilder::AddPolygon(const std::vector<glm::vec3>& corners, Color color, glm::vec3 outward) {
  if (corners.size() < 3) return;
  // The first three corners alone give the plane, so they must not lie on one line, or the whole
  // polygon is dropped below.
  glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
  const float length = glm::length(normal);
  if (length < 1e-8f) return;  // a sliver has no face to show
  normal /= length;
  std::vector<glm::vec3> ordered = corners;
  // Only the sign of the dot product counts, so `outward` may have any length and need not be
  // exactly perpendicular. Reversing the corners flips the winding, and the normal flips with it.
  if (glm::dot(normal, outward) < 0.0f) {
    ordered.assign(corners.rbegin(), corners.rend());
    normal = -normal;
  }
  // Taken before the corners are pushed, so the indices below point at this face's own vertices.
  // Faces share no vertices, which keeps each normal flat across its face.
  const auto base = static_cast<uint32_t>(mesh_.positions.size());
  for (const glm::vec3& p : ordered) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(normal);
    mesh_.colors.push_back(color);
  }
  // A fan around the first corner, which is why the polygon must be convex: four corners give
  // triangles 0-1-2 and 0-2-3.
  for (uint32_t i = 1; i + 1 < ordered.size(); ++i) {
    mesh_.indices.push_back(base);
    mesh_.indices.push_back(base + i);
    mesh_.indices.push_back(base + i + 1);
  }
}

void MeshBuilder::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color,
                          glm::vec3 outward) {
  AddPolygon({a, b, c, d}, color, outward);
}

void MeshBuilder::AddBox(glm::vec3 center, glm::vec3 size, Color color) {
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 lo = center - h;
  const glm::vec3 hi = center + h;
  // Four corners of each face, in a ring.
  AddQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, color, {1, 0, 0});
  AddQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, color, {-1, 0, 0});
  AddQuad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, color, {0, 1, 0});
  AddQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, color, {0, -1, 0});
  AddQuad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, color, {0, 0, 1});
  AddQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, color, {0, 0, -1});
}

void MeshBuilder::AddDecal(glm::vec3 center, glm::vec3 normal, glm::vec2 size, Color color, int layer) {
  const glm::vec3 n = glm::normalize(normal);
  // The face's own axes: horizontal along the face, and up (Y on walls, Z on floors and ceilings).
  const bool wall = std::fabs(n.y) < 0.5f;
  // On a floor or ceiling Y would be parallel to the normal, and the cross product below would be
  // zero with no direction to normalize.
  const glm::vec3 up = wall ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  const glm::vec3 side = glm::normalize(glm::cross(up, n));
  // Layer 0 is lifted 0.004 and layer 1 is lifted 0.008, so stacked decals do not share a plane.
  const glm::vec3 c = center + n * (kDecalLift * static_cast<float>(1 + layer));
  const glm::vec3 du = side * (size.x * 0.5f);
  const glm::vec3 dv = up * (size.y * 0.5f);
  AddQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, color, n);
}

void MeshBuilder::AddFrustum(glm::vec3 baseCenter, glm::vec2 baseSize, glm::vec2 topSize, float height,
                             Color color) {
  const glm::vec2 b = baseSize * 0.5f;
  const glm::vec2 t = topSize * 0.5f;
  const float y0 = baseCenter.y;
  const float y1 = baseCenter.y + height;
  const glm::vec3 o = baseCenter;
  const glm::vec3 bottom[4] = {o + glm::vec3(-b.x, 0, -b.y), o + glm::vec3(b.x, 0, -b.y),
                               o + glm::vec3(b.x, 0, b.y), o + glm::vec3(-b.x, 0, b.y)};
  const glm::vec3 top[4] = {{o.x - t.x, y1, o.z - t.y},
                            {o.x + t.x, y1, o.z - t.y},
                            {o.x + t.x, y1, o.z + t.y},
                            {o.x - t.x, y1, o.z + t.y}};
  const glm::vec3 middle(o.x, (y0 + y1) * 0.5f, o.z);
  AddQuad(bottom[0], bottom[1], bottom[2], bottom[3], color, {0, -1, 0});
  // One zero side is enough to close the top in a single point; a top of 1 by 0 gives a pyramid,
  // not a ridge.
  const bool apex = topSize.x <= 0.0f || topSize.y <= 0.0f;
  if (!apex) AddQuad(top[0], top[1], top[2], top[3], color, {0, 1, 0});
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    std::vector<glm::vec3> side = {bottom[i], bottom[j]};
    if (apex) {
      side.push_back(glm::vec3(o.x, y1, o.z));
    } else {
      // Top j before top i keeps the corners in a ring; the other order would cross the quad over
      // itself.
      side.push_back(top[j]);
      side.push_back(top[i]);
    }
    // The solid is convex and `middle` lies inside it, so the direction from there to the side's
    // centroid is on the outer side of the face.
    AddPolygon(side, color, Centroid(side) - middle);
  }
}

void MeshBuilder::AddGableRoof(glm::vec3 baseCenter, glm::vec2 baseSize, float height, bool ridgeAlongX,
                               Color roofColor, Color gableColor) {
  const glm::vec2 h = baseSize * 0.5f;
  const glm::vec3 o = baseCenter;
  const float top = o.y + height;
  if (ridgeAlongX) {
    const glm::vec3 r0(o.x - h.x, top, o.z), r1(o.x + h.x, top, o.z);
    const glm::vec3 f0(o.x - h.x, o.y, o.z + h.y), f1(o.x + h.x, o.y, o.z + h.y);
    const glm::vec3 k0(o.x - h.x, o.y, o.z - h.y), k1(o.x + h.x, o.y, o.z - h.y);
    // This direction is square to the slope: with half depth 1 and height 0.5 the slope runs (0,
    // 0.5, -1), and its dot product with (0, 1, 0.5) is 0.
    AddQuad(f0, f1, r1, r0, roofColor, {0, h.y, height});
    AddQuad(k0, k1, r1, r0, roofColor, {0, h.y, -height});
    AddPolygon({f0, k0, r0}, gableColor, {-1, 0, 0});
    AddPolygon({f1, k1, r1}, gableColor, {1, 0, 0});
    AddQuad(f0, f1, k1, k0, roofColor, {0, -1, 0});
  } else {
    const glm::vec3 r0(o.x, top, o.z - h.y), r1(o.x, top, o.z + h.y);
    const glm::vec3 e0(o.x + h.x, o.y, o.z - h.y), e1(o.x + h.x, o.y, o.z + h.y);
    const glm::vec3 w0(o.x - h.x, o.y, o.z - h.y), w1(o.x - h.x, o.y, o.z + h.y);
    // Here the hint only has to fall on the outer side: against the slope's perpendicular (height,
    // h.x, 0) it gives 2 * h.x * height, which is positive.
    AddQuad(e0, e1, r1, r0, roofColor, {h.x, height, 0});
    AddQuad(w0, w1, r1, r0, roofColor, {-h.x, height, 0});
    AddPolygon({e1, w1, r1}, gableColor, {0, 0, 1});
    AddPolygon({e0, w0, r0}, gableColor, {0, 0, -1});
    AddQuad(e0, e1, w1, w0, roofColor, {0, -1, 0});
  }
}

void MeshBuilder::AddCylinder(glm::vec3 baseCenter, float radius, float topRadius, float height, int sides,
                              Color color) {
  AddRing(baseCenter, radius, topRadius, height, sides, color, true, true);
}

// Stacks truncated cones cut at equal angles of a quarter circle, the cosine giving each radius
// and the sine each height. With radius 1 and two rings, the lower narrows from 1 to 0.707 over a
// height of 0.707, and the upper closes over the remaining 0.293.
void MeshBuilder::AddDome(glm::vec3 baseCenter, float radius, int sides, int rings, Color color) {
  if (rings < 1) rings = 1;
  constexpr float kQuarterTurn = 1.5707963f;
  for (int r = 0; r < rings; ++r) {
    const float a0 = kQuarterTurn * static_cast<float>(r) / static_cast<float>(rings);
    const float a1 = kQuarterTurn * static_cast<float>(r + 1) / static_cast<float>(rings);
    const glm::vec3 ringBase = baseCenter + glm::vec3(0, std::sin(a0) * radius, 0);
    // The last ring is given a literal 0 as its top radius, because the cosine of a rounded
    // quarter turn need not be exactly zero and AddRing tests for a cone by that value.
    const float height = (std::sin(a1) - std::sin(a0)) * radius;
    // Only the lowest ring needs a floor; the top ring closes in a point.
    AddRing(ringBase, std::cos(a0) * radius, r + 1 == rings ? 0.0f : std::cos(a1) * radius, height, sides,
            color, r == 0, false);
  }
}

void MeshBuilder::AddRing(glm::vec3 baseCenter, float radius, float topRadius, float height, int sides,
                          Color color, bool bottomCap, bool topCap) {
  // Fewer than three sides would enclose nothing, so smaller counts become a triangular prism.
  if (sides < 3) sides = 3;
  const glm::vec3 topCenter = baseCenter + glm::vec3(0, height, 0);
  std::vector<glm::vec3> bottomRing, topRing;
  for (int i = 0; i < sides; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
    bottomRing.push_back(OnCircle(baseCenter, radius, a));
    topRing.push_back(OnCircle(topCenter, topRadius, a));
  }
  // With no top radius the points of topRing all coincide, so the top cap is skipped and the sides
  // become triangles meeting at topCenter.
  const bool cone = topRadius <= 0.0f;
  if (bottomCap) AddPolygon(bottomRing, color, {0, -1, 0});
  if (topCap && !cone) AddPolygon(topRing, color, {0, 1, 0});
  const glm::vec3 middle = baseCenter + glm::vec3(0, height * 0.5f, 0);
  for (int i = 0; i < sides; ++i) {
    // The modulo joins the last side back to the first corner and closes the ring.
    const int j = (i + 1) % sides;
    std::vector<glm::vec3> side = {bottomRing[i], bottomRing[j]};
    if (cone) {
      side.push_back(topCenter);
    } else {
      side.push_back(topRing[j]);
      side.push_back(topRing[i]);
    }
    AddPolygon(side, color, Centroid(side) - middle);
  }
}

// The bounds go into mesh_ before the copy is made, so the shared mesh carries them. The builder
// keeps its faces: shapes added later leave meshes already returned unchanged, and a second Build
// contains the earlier shapes too.
std::shared_ptr<const Mesh> MeshBuilder::Build() {
  mesh_.ComputeBounds();
  return std::make_shared<const Mesh>(mesh_);
}

}  // namespace sky
