/*
 * Turns a table of building styles into meshes: a ground block, a middle block, a roof block and a
 * small completed building for each type. The first request for a mesh makes all of them at once,
 * and later requests share the same immutable meshes. A storey is a plain box with flat decals for
 * bands, windows and doors, and the roof is put together from simple solids chosen by the style's
 * roof shape. Block meshes are centred on their storey's middle, while the completed building
 * stands on height zero.
 */
#include "scenes/art/building_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "scenes/art/mesh_builder.h"

namespace sky {
namespace {

constexpr Color Rgb(float r, float g, float b) {
  return Color(r, g, b, 1.0f);
}

// Nine types, each its own footprint, palette and roof; the frame colours go round the hues.
const std::array<BuildingStyle, BuildingArt::kTypeCount> kStyles = {{
    {.name = "Cottage",
     .footprint = {2.0f, 2.0f},
     .wall = Rgb(0.96f, 0.89f, 0.76f),
     .trim = Rgb(0.55f, 0.36f, 0.22f),
     .window = Rgb(0.62f, 0.82f, 0.95f),
     .door = Rgb(0.45f, 0.27f, 0.16f),
     .roof = Rgb(0.78f, 0.26f, 0.20f),
     .roofShape = RoofShape::Gable,
     .windowColumns = 2,
     .frameColor = Rgb(0.92f, 0.30f, 0.28f)},
    {.name = "Corner shop",
     .footprint = {2.2f, 1.8f},
     .wall = Rgb(0.52f, 0.80f, 0.76f),
     .trim = Rgb(0.97f, 0.97f, 0.95f),
     .window = Rgb(1.0f, 0.93f, 0.62f),
     .door = Rgb(0.18f, 0.45f, 0.45f),
     .roof = Rgb(0.45f, 0.47f, 0.50f),
     .roofShape = RoofShape::FlatSign,
     .windowColumns = 3,
     .frameColor = Rgb(0.98f, 0.60f, 0.18f)},
    {.name = "Brick house",
     .footprint = {2.0f, 2.0f},
     .wall = Rgb(0.70f, 0.34f, 0.26f),
     .trim = Rgb(0.93f, 0.88f, 0.78f),
     .window = Rgb(0.55f, 0.72f, 0.90f),
     .door = Rgb(0.16f, 0.38f, 0.26f),
     .roof = Rgb(0.30f, 0.32f, 0.36f),
     .roofShape = RoofShape::Hip,
     .windowColumns = 2,
     .frameColor = Rgb(0.95f, 0.88f, 0.22f)},
    {.name = "Office",
     .footprint = {2.4f, 2.0f},
     .wall = Rgb(0.50f, 0.62f, 0.76f),
     .trim = Rgb(0.28f, 0.30f, 0.34f),
     .window = Rgb(0.70f, 0.92f, 0.98f),
     .door = Rgb(0.25f, 0.28f, 0.32f),
     .roof = Rgb(0.62f, 0.65f, 0.70f),
     .roofShape = RoofShape::Stepped,
     .windowColumns = 4,
     .frameColor = Rgb(0.38f, 0.80f, 0.32f)},
    {.name = "School",
     .footprint = {2.6f, 1.8f},
     .wall = Rgb(0.97f, 0.80f, 0.38f),
     .trim = Rgb(0.98f, 0.98f, 0.96f),
     .window = Rgb(0.60f, 0.80f, 0.95f),
     .door = Rgb(0.55f, 0.25f, 0.15f),
     .roof = Rgb(0.85f, 0.45f, 0.22f),
     .roofShape = RoofShape::GableBellTower,
     .windowColumns = 4,
     .frameColor = Rgb(0.22f, 0.78f, 0.74f)},
    {.name = "Clinic",
     .footprint = {2.2f, 2.2f},
     .wall = Rgb(0.94f, 0.95f, 0.96f),
     .trim = Rgb(0.86f, 0.22f, 0.24f),
     .window = Rgb(0.62f, 0.85f, 0.98f),
     .door = Rgb(0.40f, 0.62f, 0.80f),
     .roof = Rgb(0.55f, 0.58f, 0.62f),
     .roofShape = RoofShape::FlatHelipad,
     .windowColumns = 3,
     .frameColor = Rgb(0.28f, 0.50f, 0.95f)},
    {.name = "Hotel",
     .footprint = {2.0f, 2.4f},
     .wall = Rgb(0.70f, 0.56f, 0.82f),
     .trim = Rgb(0.95f, 0.80f, 0.35f),
     .window = Rgb(0.98f, 0.90f, 0.70f),
     .door = Rgb(0.42f, 0.26f, 0.52f),
     .roof = Rgb(0.93f, 0.75f, 0.28f),
     .roofShape = RoofShape::Dome,
     .windowColumns = 2,
     .frameColor = Rgb(0.62f, 0.40f, 0.92f)},
    {.name = "Town hall",
     .footprint = {2.2f, 2.2f},
     .wall = Rgb(0.76f, 0.75f, 0.70f),
     .trim = Rgb(0.40f, 0.40f, 0.38f),
     .window = Rgb(0.45f, 0.58f, 0.70f),
     .door = Rgb(0.35f, 0.25f, 0.18f),
     .roof = Rgb(0.30f, 0.58f, 0.50f),
     .roofShape = RoofShape::Spire,
     .windowColumns = 3,
     .frameColor = Rgb(0.95f, 0.42f, 0.72f)},
    {.name = "Skyscraper",
     .footprint = {1.8f, 1.8f},
     .wall = Rgb(0.22f, 0.27f, 0.36f),
     .trim = Rgb(0.92f, 0.76f, 0.32f),
     .window = Rgb(0.55f, 0.80f, 0.95f),
     .door = Rgb(0.85f, 0.70f, 0.30f),
     .roof = Rgb(0.30f, 0.34f, 0.42f),
     .roofShape = RoofShape::Crown,
     .windowColumns = 3,
     .frameColor = Rgb(0.96f, 0.96f, 0.96f)},
}};

constexpr float kBandHeight = 0.08f;
constexpr float kWindowHeight = 0.4f;
constexpr float kWindowCentre = 0.55f;  // above the storey's floor
constexpr glm::vec2 kDoorSize{0.42f, 0.62f};
// Compared with the distance to a window's centre, not its edge, and used for the back wall's door
// as well.
constexpr float kDoorClearance = 0.45f;  // no front window this close to the door's middle

// Scales the colour channels and leaves alpha alone; a factor below 1 darkens.
Color Shade(Color c, float f) {
  return Color(c.r * f, c.g * f, c.b * f, c.a);
}

// The four walls of a storey: (centre of the face at floor height, outward normal, face width).
struct Wall {
  glm::vec3 centre;
  glm::vec3 normal;
  float width;
};

// The order matters: front (+z), back (-z), then the two sides. AddStorey puts doors on the first
// two, and AddWindows treats indexes below 2 as front and back. The footprint's y is the depth
// along z.
std::array<Wall, 4> Walls(glm::vec2 footprint, float bottom) {
  const float hx = footprint.x * 0.5f, hz = footprint.y * 0.5f;
  return {{{{0.0f, bottom, hz}, {0, 0, 1}, footprint.x},
           {{0.0f, bottom, -hz}, {0, 0, -1}, footprint.x},
           {{hx, bottom, 0.0f}, {1, 0, 0}, footprint.y},
           {{-hx, bottom, 0.0f}, {-1, 0, 0}, footprint.y}}};
}

// Where along a wall the i-th of n evenly spread openings sits, from the wall's middle.
float Spread(float width, int i, int n) {
  // Each opening sits in the middle of its equal share of the wall: for a width of 2 and n = 2 the
  // offsets are -0.5 and 0.5.
  return -width * 0.5f + width * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
}

// The wall's horizontal direction, matching how the builder lays decals on it.
glm::vec3 Along(const Wall& w) {
  // The normal turned a quarter within the floor plane: the front wall's (0, 0, 1) gives (-1, 0,
  // 0), so offsets there grow towards -x.
  return glm::vec3(-w.normal.z, 0.0f, w.normal.x);
}

}  // namespace

// One array per kind of mesh, each in the order of kStyles.
struct BuildingArt::Meshes {
  std::array<std::shared_ptr<const Mesh>, kTypeCount> first, middle, roof, completed;
};

const BuildingStyle& BuildingArt::Style(int type) {
  const int n = kTypeCount;
  // Wraps any index into the table, negative ones too, where % alone would stay negative: with
  // nine types, 9 gives 0, and -1 gives -1, then 8.
  return kStyles[static_cast<size_t>(((type % n) + n) % n)];
}

const BuildingArt::Meshes& BuildingArt::All() {
  // A local static is built once, on the first call, and lives until the program ends; that first
  // call bears the cost of every mesh.
  static const Meshes meshes = Make();
  return meshes;
}

std::shared_ptr<const Mesh> BuildingArt::FirstBlock(int type) {
  // Style returns a reference into kStyles, so its distance from the start of the table is the
  // wrapped index. This and the three getters below would break if Style returned a copy.
  return All().first[static_cast<size_t>(&Style(type) - kStyles.data())];
}

std::shared_ptr<const Mesh> BuildingArt::MiddleBlock(int type) {
  return All().middle[static_cast<size_t>(&Style(type) - kStyles.data())];
}

std::shared_ptr<const Mesh> BuildingArt::RoofBlock(int type) {
  return All().roof[static_cast<size_t>(&Style(type) - kStyles.data())];
}

std::shared_ptr<const Mesh> BuildingArt::CompletedBuilding(int type) {
  return All().completed[static_cast<size_t>(&Style(type) - kStyles.data())];
}

BuildingArt::Meshes BuildingArt::Make() {
  Meshes m;
  constexpr float kHalf = kBlockHeight * 0.5f;
  for (int t = 0; t < kTypeCount; ++t) {
    const BuildingStyle& s = kStyles[static_cast<size_t>(t)];
    MeshBuilder first, middle, roof, completed;
    // The floor lies half a block below the origin, so the block's own centre is at height zero.
    AddStorey(first, s, -kHalf, true);
    AddStorey(middle, s, -kHalf, false);
    AddStorey(roof, s, -kHalf, false);
    // The roof block is a whole middle storey with the roof on top, so it is taller than the other
    // blocks.
    AddRoof(roof, s, kHalf);
    // Three storeys, the lowest with doors, have their floors at 0, 1 and 2 block heights; the
    // roof starts at 3.
    AddStorey(completed, s, 0.0f, true);
    AddStorey(completed, s, kBlockHeight, false);
    AddStorey(completed, s, 2.0f * kBlockHeight, false);
    AddRoof(completed, s, 3.0f * kBlockHeight);
    m.first[static_cast<size_t>(t)] = first.Build();
    m.middle[static_cast<size_t>(t)] = middle.Build();
    m.roof[static_cast<size_t>(t)] = roof.Build();
    m.completed[static_cast<size_t>(t)] = completed.Build();
  }
  return m;
}

// Adds one storey whose floor is at `bottom`; `ground` adds the doors and leaves out the windows
// they would collide with.
void BuildingArt::AddStorey(MeshBuilder& b, const BuildingStyle& s, float bottom, bool ground) {
  b.AddBox({0.0f, bottom + kBlockHeight * 0.5f, 0.0f}, {s.footprint.x, kBlockHeight, s.footprint.y}, s.wall);
  // A band at the floor and one under the ceiling mark the storeys of a stacked tower.
  for (const Wall& w : Walls(s.footprint, bottom)) {
    // Decals are placed by their centre, so half the band's height puts its lower edge on the
    // floor. The upper band is darker, which keeps the two apart where storeys meet.
    b.AddDecal(w.centre + glm::vec3(0, kBandHeight * 0.5f, 0), w.normal, {w.width, kBandHeight}, s.trim);
    b.AddDecal(w.centre + glm::vec3(0, kBlockHeight - kBandHeight * 0.5f, 0), w.normal,
               {w.width, kBandHeight}, Shade(s.trim, 0.85f));
  }
  AddWindows(b, s, bottom, ground);
  if (!ground) return;
  // A door at the front and one at the back, so the block's box stays centred.
  const std::array<Wall, 4> walls = Walls(s.footprint, bottom);
  for (const Wall& w : {walls[0], walls[1]}) {
    // The frame measures 0.50 by 0.66 against the door's 0.42 by 0.62. Both stand on the floor, so
    // 0.04 of trim shows at each side and above.
    const glm::vec2 frame = kDoorSize + glm::vec2(0.08f, 0.04f);
    // The last argument rises where decals overlap: 1 for the frame, 2 for the door on it.
    b.AddDecal(w.centre + glm::vec3(0, frame.y * 0.5f, 0), w.normal, frame, s.trim, 1);
    b.AddDecal(w.centre + glm::vec3(0, kDoorSize.y * 0.5f, 0), w.normal, kDoorSize, s.door, 2);
    // An awning over the door.
    b.AddDecal(w.centre + glm::vec3(0, kDoorSize.y + 0.1f, 0), w.normal, {kDoorSize.x + 0.24f, 0.07f}, s.roof,
               1);
  }
}

void BuildingArt::AddWindows(MeshBuilder& b, const BuildingStyle& s, float bottom, bool ground) {
  const std::array<Wall, 4> walls = Walls(s.footprint, bottom);
  for (size_t i = 0; i < walls.size(); ++i) {
    const Wall& w = walls[i];
    const bool frontOrBack = i < 2;
    // Sides get one column fewer than the front, but at least one.
    const int n = frontOrBack ? s.windowColumns : std::max(1, s.windowColumns - 1);
    // A window takes 55% of its column's share, up to 0.36: the office front gives 2.4 / 4 * 0.55
    // = 0.33, while the cottage front's 0.55 is cut to 0.36.
    const float width = std::min(0.36f, w.width / static_cast<float>(n) * 0.55f);
    for (int k = 0; k < n; ++k) {
      const float offset = Spread(w.width, k, n);
      // On the office's ground floor the front offsets are -0.9, -0.3, 0.3 and 0.9, so the inner
      // two are dropped. The cottage's -0.5 and 0.5 just clear the door and stay.
      if (ground && frontOrBack && std::fabs(offset) < kDoorClearance) continue;
      const glm::vec3 centre = w.centre + Along(w) * offset + glm::vec3(0, kWindowCentre, 0);
      // The sill is 0.06 high and centred 0.03 under the window, so its top edge meets the
      // window's lower edge.
      b.AddDecal(centre - glm::vec3(0, kWindowHeight * 0.5f + 0.03f, 0), w.normal, {width + 0.1f, 0.06f},
                 s.trim);
      b.AddDecal(centre, w.normal, {width, kWindowHeight}, s.window);
      // A thin darker bar over the glass splits it into two panes.
      b.AddDecal(centre, w.normal, {0.035f, kWindowHeight}, Shade(s.window, 0.7f), 1);
    }
  }
}

// `top` is the height of the last storey's upper face. Boxes are placed by their centre, so their
// heights include half their own size; cylinders, domes and frustums are placed by their base. A
// new RoofShape needs its own case, or the building gets no roof.
void BuildingArt::AddRoof(MeshBuilder& b, const BuildingStyle& s, float top) {
  const float w = s.footprint.x, d = s.footprint.y;
  // Round parts are sized from the shorter side, which keeps them within the footprint.
  const float small = std::min(w, d);
  const Color dark = Shade(s.roof, 0.8f);
  switch (s.roofShape) {
    case RoofShape::Gable:
      b.AddGableRoof({0, top, 0}, {w + 0.16f, d + 0.16f}, 0.7f, true, s.roof, Shade(s.wall, 0.9f));
      // The chimney runs from 0.25 to 0.85 above the storey, so its foot is sunk in the roof and
      // its head clears the 0.7 ridge.
      b.AddBox({w * 0.25f, top + 0.55f, -d * 0.2f}, {0.2f, 0.6f, 0.2f}, s.trim);
      break;
    case RoofShape::FlatSign:
      b.AddBox({0, top + 0.05f, 0}, {w + 0.06f, 0.1f, d + 0.06f}, s.roof);
      b.AddBox({0, top + 0.3f, d * 0.25f}, {w * 0.7f, 0.36f, 0.06f}, s.door);
      // 0.03 is half the board's thickness, which puts the decal on its front face.
      b.AddDecal({0, top + 0.3f, d * 0.25f + 0.03f}, {0, 0, 1}, {w * 0.6f, 0.2f}, s.window);
      break;
    case RoofShape::Hip:
      b.AddFrustum({0, top, 0}, {w + 0.12f, d + 0.12f}, {w * 0.35f, 0.04f}, 0.7f, s.roof);
      break;
    case RoofShape::Stepped:
      b.AddBox({0, top + 0.175f, 0}, {w * 0.78f, 0.35f, d * 0.78f}, s.wall);
      for (int k = 0; k < 3; ++k)
        b.AddDecal({Spread(w * 0.78f, k, 3), top + 0.19f, d * 0.39f}, {0, 0, 1}, {0.3f, 0.2f}, s.window);
      // The tiers stack without gaps: the first ends at 0.35, this one at 0.65, and the small box
      // on it at 0.81.
      b.AddBox({0, top + 0.5f, 0}, {w * 0.5f, 0.3f, d * 0.5f}, s.trim);
      b.AddBox({w * 0.12f, top + 0.73f, 0}, {0.25f, 0.16f, 0.25f}, s.roof);
      break;
    case RoofShape::GableBellTower:
      b.AddGableRoof({0, top, 0}, {w + 0.16f, d + 0.16f}, 0.55f, true, s.roof, s.trim);
      // The tower starts at 0.3, inside the roof, and ends at 0.9, where its pointed cap begins.
      b.AddBox({0, top + 0.6f, 0}, {0.42f, 0.6f, 0.42f}, s.wall);
      b.AddDecal({0, top + 0.72f, 0.21f}, {0, 0, 1}, {0.2f, 0.26f}, Shade(s.door, 0.6f));
      b.AddFrustum({0, top + 0.9f, 0}, {0.54f, 0.54f}, {0.0f, 0.0f}, 0.35f, s.roof);
      break;
    case RoofShape::FlatHelipad: {
      b.AddBox({0, top + 0.05f, 0}, {w + 0.06f, 0.1f, d + 0.06f}, s.roof);
      const float pad = small * 0.36f;
      b.AddCylinder({0, top + 0.1f, 0}, pad, pad, 0.05f, 16, Rgb(0.25f, 0.27f, 0.30f));
      const glm::vec3 up(0, 1, 0);
      // The pad's upper face: a slab of 0.1 and a pad of 0.05.
      const float y = top + 0.15f;
      b.AddDecal({0.14f, y, 0}, up, {0.08f, 0.4f}, Rgb(0.97f, 0.97f, 0.97f));
      b.AddDecal({-0.14f, y, 0}, up, {0.08f, 0.4f}, Rgb(0.97f, 0.97f, 0.97f));
      // The crossbar reaches from one stroke's centre to the other's, closing the H; the overlap
      // is all one colour and does not show.
      b.AddDecal({0, y, 0}, up, {0.28f, 0.08f}, Rgb(0.97f, 0.97f, 0.97f));
      // The red cross sign at the front edge.
      const glm::vec3 sign(w * 0.3f, top + 0.38f, d * 0.4f);
      b.AddBox(sign, {0.5f, 0.5f, 0.06f}, s.wall);
      b.AddDecal(sign + glm::vec3(0, 0, 0.03f), {0, 0, 1}, {0.12f, 0.36f}, s.trim);
      b.AddDecal(sign + glm::vec3(0, 0, 0.03f), {0, 0, 1}, {0.36f, 0.12f}, s.trim, 1);
      break;
    }
    case RoofShape::Dome: {
      const float r = small * 0.36f;
      b.AddCylinder({0, top, 0}, r, r, 0.18f, 16, s.trim);
      b.AddDome({0, top + 0.18f, 0}, r * 0.95f, 16, 4, s.roof);
      // The finial starts 0.02 below the dome's highest point, so no gap opens between them.
      b.AddCylinder({0, top + 0.18f + r * 0.95f - 0.02f, 0}, 0.05f, 0.0f, 0.3f, 6, s.trim);
      break;
    }
    case RoofShape::Spire:
      b.AddBox({0, top + 0.15f, 0}, {w * 0.55f, 0.3f, d * 0.55f}, s.wall);
      // Half of the box's 0.55 depth, so the window lies on its front face.
      b.AddDecal({0, top + 0.15f, d * 0.275f}, {0, 0, 1}, {0.22f, 0.22f}, s.window);
      b.AddCylinder({0, top + 0.3f, 0}, small * 0.3f, 0.0f, 1.2f, 8, s.roof);
      break;
    case RoofShape::Crown:
      b.AddFrustum({0, top, 0}, {w, d}, {w * 0.55f, d * 0.55f}, 0.5f, s.trim);
      b.AddBox({0, top + 0.6f, 0}, {w * 0.5f, 0.2f, d * 0.5f}, dark);
      b.AddCylinder({0, top + 0.7f, 0}, 0.05f, 0.02f, 1.0f, 6, s.trim);
      // The lamp spans 1.67 to 1.77 and so encloses the tip of the mast, which ends at 1.7.
      b.AddBox({0, top + 1.72f, 0}, {0.1f, 0.1f, 0.1f}, Rgb(0.95f, 0.2f, 0.2f));
      break;
  }
}

}  // namespace sky
