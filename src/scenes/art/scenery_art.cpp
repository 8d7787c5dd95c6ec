/*
 * Builds the fixed scenery meshes of the construction site from boxes, decals, cylinders and quads
 * put together in a MeshBuilder. The public functions at the end each hold their mesh in a
 * function-local static, so the matching builder runs on the first call and later calls hand out
 * the same const mesh. The builders share no state and can run in any order. Variation between
 * trees or buildings comes from the loop index, not from random numbers, so the shapes are the
 * same in every run.
 */
#include "scenes/art/scenery_art.h"

#include <array>

#include "scenes/art/mesh_builder.h"

namespace sky {
namespace {

std::shared_ptr<const Mesh> MakeGround() {
  MeshBuilder b;
  b.AddBox({0, 0, 0}, SceneryArt::kGroundSize, Color(0.47f, 0.68f, 0.36f, 1.0f));
  // The box is centred on the origin, so its surface is at 0.5, not 0, while the trees and skyline
  // have their feet at 0.
  const float top = SceneryArt::kGroundSize.y * 0.5f;
  const glm::vec3 up(0, 1, 0);
  // 18 units long about z = 12.5, the road runs from 3.5 to 21.5 and so starts just where the
  // 7-unit earth square ends.
  b.AddDecal({0, top, 12.5f}, up, {2.6f, 18.0f}, Color(0.42f, 0.42f, 0.45f, 1.0f));
  for (int i = 0; i < 6; ++i)
    b.AddDecal({0, top, 5.0f + 3.0f * static_cast<float>(i)}, up, {0.12f, 1.2f},
               Color(0.95f, 0.95f, 0.9f, 1.0f), 1);
  // A square of packed earth around the plinth.
  b.AddDecal({0, top, 0}, up, {7.0f, 7.0f}, Color(0.66f, 0.58f, 0.44f, 1.0f));
  return b.Build();
}

std::shared_ptr<const Mesh> MakeTowerBase() {
  const glm::vec3 s = SceneryArt::kBaseSize;
  MeshBuilder b;
  b.AddBox({0, 0, 0}, s, Color(0.62f, 0.62f, 0.60f, 1.0f));
  const Color yellow(0.98f, 0.80f, 0.16f, 1.0f);
  const Color black(0.12f, 0.12f, 0.13f, 1.0f);
  const float hx = s.x * 0.5f, hz = s.z * 0.5f;
  const struct {
    glm::vec3 centre, normal;
    float width;
  } faces[] = {{{0, 0, hz}, {0, 0, 1}, s.x},
               {{0, 0, -hz}, {0, 0, -1}, s.x},
               {{hx, 0, 0}, {1, 0, 0}, s.z},
               {{-hx, 0, 0}, {-1, 0, 0}, s.z}};
  for (const auto& f : faces) {
    b.AddDecal(f.centre, f.normal, {f.width, s.y * 0.5f}, yellow);
    // The normal turned a quarter turn about Y, which gives the horizontal direction lying in the
    // face: (0, 0, 1) gives (-1, 0, 0).
    const glm::vec3 along(-f.normal.z, 0, f.normal.x);
    for (int k = 0; k < 6; ++k) {
      // Centres of six equal slots. On a 3.6 wide face they run from -1.5 to 1.5 in steps of 0.6,
      // and a stripe of 0.3 leaves as much yellow between neighbours.
      const float offset = -f.width * 0.5f + f.width * (static_cast<float>(k) + 0.5f) / 6.0f;
      b.AddDecal(f.centre + along * offset, f.normal, {f.width / 12.0f, s.y * 0.5f}, black, 1);
    }
  }
  // The target on top.
  b.AddDecal({0, s.y * 0.5f, 0}, {0, 1, 0}, {1.2f, 1.2f}, Color(0.9f, 0.9f, 0.88f, 1.0f));
  b.AddDecal({0, s.y * 0.5f, 0}, {0, 1, 0}, {0.6f, 0.6f}, Color(0.85f, 0.3f, 0.25f, 1.0f), 1);
  return b.Build();
}

std::shared_ptr<const Mesh> MakeTrees() {
  const std::array<glm::vec3, 12> spots = {{{-7.0f, 0, -4.0f},
                                            {-9.5f, 0, -9.0f},
                                            {8.0f, 0, -6.0f},
                                            {10.5f, 0, -12.0f},
                                            {-13.0f, 0, -15.0f},
                                            {6.0f, 0, -17.0f},
                                            {-5.0f, 0, -21.0f},
                                            {14.0f, 0, -3.0f},
                                            {-15.0f, 0, -2.0f},
                                            {17.0f, 0, -19.0f},
                                            {-8.0f, 0, 5.0f},
                                            {9.0f, 0, 6.0f}}};
  const Color trunk(0.45f, 0.31f, 0.2f, 1.0f);
  MeshBuilder b;
  for (size_t i = 0; i < spots.size(); ++i) {
    const glm::vec3 p = spots[i];
    // Sizes cycle through 0.8, 0.95, 1.1 and 1.25. The leaf colour mixes cycles of three and four,
    // so no two of the twelve trees share a colour.
    const float size = 0.8f + 0.15f * static_cast<float>(i % 4);
    const Color leaves(0.22f + 0.03f * static_cast<float>(i % 3), 0.50f + 0.04f * static_cast<float>(i % 4),
                       0.26f, 1.0f);
    b.AddCylinder(p, 0.15f * size, 0.12f * size, 0.9f * size, 6, trunk);
    // The cones overlap the part below: at size 1 the trunk ends at 0.9, the lower cone spans 0.7
    // to 2.1 and the upper one 1.4 to 2.5.
    b.AddCylinder(p + glm::vec3(0, 0.7f * size, 0), 0.9f * size, 0.0f, 1.4f * size, 7, leaves);
    b.AddCylinder(p + glm::vec3(0, 1.4f * size, 0), 0.65f * size, 0.0f, 1.1f * size, 7, leaves);
  }
  return b.Build();
}

std::shared_ptr<const Mesh> MakeSkyline() {
  MeshBuilder b;
  float x = -40.0f;
  // Widths cycle 3, 6, 5, 4, so the row stops after 18 buildings at x = 41, a little past the
  // limit that is tested before each one.
  for (int i = 0; x < 40.0f; ++i) {
    const float width = 3.0f + static_cast<float>((i * 7) % 4);
    const float height = 3.0f + static_cast<float>((i * 5) % 7) * 1.1f;
    const float shade = 0.025f * static_cast<float>(i % 3);
    const Color haze(0.72f - shade, 0.78f - shade, 0.87f - shade, 1.0f);
    const Color lit(0.82f, 0.86f, 0.92f, 1.0f);
    const glm::vec3 centre(x + width * 0.5f, height * 0.5f, 0.0f);
    // The box is 0.4 narrower than its slot, which leaves a gap to the next building.
    b.AddBox(centre, {width - 0.4f, height, 4.0f}, haze);
    // Window strips go on the +Z face only, at z = 2, half the depth of 4. A building 3 high gets
    // one row, one 8.5 high gets five.
    for (float y = 1.2f; y < height - 0.6f; y += 1.4f)
      b.AddDecal({centre.x, y, 2.0f}, {0, 0, 1}, {width - 1.4f, 0.3f}, lit);
    x += width;
  }
  return b.Build();
}

std::shared_ptr<const Mesh> MakeLandingMarker() {
  // A ghost of the block: a box of one unit on height 0, a little more transparent on its sides
  // than on its top, so that its outline reads.
  MeshBuilder b;
  const Color side(1.0f, 1.0f, 1.0f, 0.55f);
  const Color top(1.0f, 1.0f, 1.0f, 0.85f);
  const float h = 0.5f;
  // Top and four sides only: the box has no underside.
  b.AddQuad({-h, 1, -h}, {h, 1, -h}, {h, 1, h}, {-h, 1, h}, top, {0, 1, 0});
  b.AddQuad({-h, 0, h}, {h, 0, h}, {h, 1, h}, {-h, 1, h}, side, {0, 0, 1});
  b.AddQuad({-h, 0, -h}, {h, 0, -h}, {h, 1, -h}, {-h, 1, -h}, side, {0, 0, -1});
  b.AddQuad({h, 0, -h}, {h, 0, h}, {h, 1, h}, {h, 1, -h}, side, {1, 0, 0});
  b.AddQuad({-h, 0, -h}, {-h, 0, h}, {-h, 1, h}, {-h, 1, -h}, side, {-1, 0, 0});
  return b.Build();
}

}  // namespace

std::shared_ptr<const Mesh> SceneryArt::Ground() {
  static const std::shared_ptr<const Mesh> mesh = MakeGround();
  return mesh;
}

std::shared_ptr<const Mesh> SceneryArt::LandingMarker() {
  static const std::shared_ptr<const Mesh> mesh = MakeLandingMarker();
  return mesh;
}

std::shared_ptr<const Mesh> SceneryArt::TowerBase() {
  static const std::shared_ptr<const Mesh> mesh = MakeTowerBase();
  return mesh;
}

std::shared_ptr<const Mesh> SceneryArt::Trees() {
  static const std::shared_ptr<const Mesh> mesh = MakeTrees();
  return mesh;
}

std::shared_ptr<const Mesh> SceneryArt::Skyline() {
  static const std::shared_ptr<const Mesh> mesh = MakeSkyline();
  return mesh;
}

}  // namespace sky
