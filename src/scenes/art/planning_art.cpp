#include "scenes/art/planning_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "scenes/art/mesh_builder.h"

namespace sky {
namespace {

constexpr float kHalfPi = 1.5707963f;
constexpr Color kEarth{0.55f, 0.41f, 0.29f, 1.0f};
constexpr Color kGrass{0.47f, 0.73f, 0.36f, 1.0f};
constexpr Color kLightGrass{0.54f, 0.79f, 0.41f, 1.0f};
constexpr Color kSand{0.86f, 0.76f, 0.54f, 1.0f};
constexpr Color kWetSand{0.72f, 0.62f, 0.44f, 1.0f};
constexpr Color kGridBed{0.30f, 0.46f, 0.25f, 1.0f};
constexpr Color kTrunk{0.52f, 0.37f, 0.24f, 1.0f};
constexpr Color kPalm{0.20f, 0.58f, 0.30f, 1.0f};
constexpr Color kRock{0.58f, 0.58f, 0.60f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The beach reaches this far beyond the outer cells' edges, with corners this round.
constexpr float kBeachMargin = 0.7f;
constexpr float kBeachRadius = 0.7f;
constexpr float kBeachBottom = -1.3f;
constexpr float kShallowsWidth = 2.2f;
constexpr int kCornerSteps = 5;

std::shared_ptr<const Mesh> MakeCellTile() {
  MeshBuilder b;
  const glm::vec3 s = PlanningArt::kTileSize;
  b.AddBox(PlanningArt::kTileCenter, s, kEarth);
  const glm::vec3 up(0, 1, 0);
  b.AddDecal({0, 0, 0}, up, {s.x, s.z}, kGrass);
  b.AddDecal({0, 0, 0}, up, {s.x * 0.8f, s.z * 0.8f}, kLightGrass, 1);
  // The turf hangs a little over the earth on every side.
  const float h = s.x * 0.5f;
  const float turf = 0.12f;
  const struct {
    glm::vec3 centre, normal;
  } sides[] = {{{0, -turf * 0.5f, h}, {0, 0, 1}},
               {{0, -turf * 0.5f, -h}, {0, 0, -1}},
               {{h, -turf * 0.5f, 0}, {1, 0, 0}},
               {{-h, -turf * 0.5f, 0}, {-1, 0, 0}}};
  for (const auto& side : sides) b.AddDecal(side.centre, side.normal, {s.x, turf}, kGrass);
  return b.Build();
}

std::shared_ptr<const Mesh> MakeCellFrame() {
  // Outer half size 0.4: at the pulse's 1.2 times it reaches 0.48, still inside the cell.
  constexpr float kOuter = 0.4f;
  constexpr float kBar = 0.075f;
  constexpr float kHeight = 0.04f;
  MeshBuilder b;
  const float y = kHeight * 0.5f;
  const float along = kOuter - kBar * 0.5f;
  b.AddBox({0, y, along}, {2 * kOuter, kHeight, kBar}, kWhite);
  b.AddBox({0, y, -along}, {2 * kOuter, kHeight, kBar}, kWhite);
  b.AddBox({along, y, 0}, {kBar, kHeight, 2 * kOuter - 2 * kBar}, kWhite);
  b.AddBox({-along, y, 0}, {kBar, kHeight, 2 * kOuter - 2 * kBar}, kWhite);
  // Corner studs, so the frame reads as a marker and not as a thin line from far away.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      b.AddBox({sx * along, y * 1.5f, sz * along}, {kBar * 1.6f, kHeight * 1.5f, kBar * 1.6f}, kWhite);
  return b.Build();
}

std::shared_ptr<const Mesh> MakeCellMark() {
  MeshBuilder b;
  b.AddCylinder({0, 0, 0}, 0.17f, 0.17f, 0.02f, 20, Color(0.08f, 0.09f, 0.12f, 1.0f));
  b.AddCylinder({0, 0.02f, 0}, 0.1f, 0.1f, 0.012f, 20, kWhite);
  return b.Build();
}

std::shared_ptr<const Mesh> MakeWater() {
  // A few hundred quads: the water shading works per pixel, the vertices only carry the colour.
  constexpr int kSteps = 16;
  Mesh m;
  const float half = PlanningArt::kWaterSize * 0.5f;
  for (int iz = 0; iz <= kSteps; ++iz) {
    for (int ix = 0; ix <= kSteps; ++ix) {
      const float x = -half + PlanningArt::kWaterSize * static_cast<float>(ix) / kSteps;
      const float z = -half + PlanningArt::kWaterSize * static_cast<float>(iz) / kSteps;
      m.positions.emplace_back(x, 0.0f, z);
      m.normals.emplace_back(0.0f, 1.0f, 0.0f);
      // Deeper, darker water far out.
      const float far = std::clamp(std::sqrt(x * x + z * z) / half, 0.0f, 1.0f);
      m.colors.push_back(
          glm::mix(PlanningArt::kSea, PlanningArt::kSea * glm::vec4(0.7f, 0.75f, 0.85f, 1.0f), far));
    }
  }
  const uint32_t row = kSteps + 1;
  for (uint32_t iz = 0; iz < kSteps; ++iz) {
    for (uint32_t ix = 0; ix < kSteps; ++ix) {
      const uint32_t a = iz * row + ix, b = a + 1, c = a + row, d = c + 1;
      // Counter-clockwise seen from above (+Y).
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  }
  m.ComputeBounds();
  return std::make_shared<const Mesh>(std::move(m));
}

// The beach outline around a grid of n cells: a rounded square going round from +X toward +Z, at
// distance `grow` outside the beach's edge.
std::vector<glm::vec2> Outline(int32_t n, float grow) {
  const float lo = -0.5f * PlanningArt::kCellSpacing - kBeachMargin + kBeachRadius;
  const float hi = (static_cast<float>(n) - 0.5f) * PlanningArt::kCellSpacing + kBeachMargin - kBeachRadius;
  const float r = kBeachRadius + grow;
  const std::array<glm::vec2, 4> centres = {{{hi, hi}, {lo, hi}, {lo, lo}, {hi, lo}}};
  std::vector<glm::vec2> points;
  for (size_t corner = 0; corner < centres.size(); ++corner) {
    for (int step = 0; step <= kCornerSteps; ++step) {
      const float a = kHalfPi * (static_cast<float>(corner) + static_cast<float>(step) / kCornerSteps);
      points.push_back(centres[corner] + r * glm::vec2(std::cos(a), std::sin(a)));
    }
  }
  return points;
}

std::vector<glm::vec3> At(const std::vector<glm::vec2>& ring, float y) {
  std::vector<glm::vec3> out;
  out.reserve(ring.size());
  for (const glm::vec2& p : ring) out.emplace_back(p.x, y, p.y);
  return out;
}

void AddPalm(MeshBuilder& b, glm::vec3 foot, float size) {
  b.AddCylinder(foot, 0.05f * size, 0.035f * size, 0.75f * size, 6, kTrunk);
  const glm::vec3 crown = foot + glm::vec3(0, 0.72f * size, 0);
  b.AddCylinder(crown, 0.38f * size, 0.0f, 0.16f * size, 7, kPalm);
  b.AddCylinder(crown + glm::vec3(0, 0.08f * size, 0), 0.22f * size, 0.0f, 0.2f * size, 7,
                kPalm * glm::vec4(1.15f, 1.12f, 1.1f, 1.0f));
}

std::shared_ptr<const Mesh> MakeIsland(int32_t n) {
  MeshBuilder b;
  const std::vector<glm::vec2> edge = Outline(n, 0.0f);
  const std::vector<glm::vec3> top = At(edge, PlanningArt::kBeachTop);
  b.AddPolygon(top, kSand, {0, 1, 0});
  // A band of wet sand along the waterline, then the sides down under the sea.
  const std::vector<glm::vec3> wet = At(edge, PlanningArt::kWaterLevel + 0.04f);
  const std::vector<glm::vec3> bottom = At(edge, kBeachBottom);
  const glm::vec3 middle(static_cast<float>(n - 1) * 0.5f * PlanningArt::kCellSpacing, 0.0f,
                         static_cast<float>(n - 1) * 0.5f * PlanningArt::kCellSpacing);
  for (size_t i = 0; i < edge.size(); ++i) {
    const size_t j = (i + 1) % edge.size();
    const glm::vec3 out = (top[i] + top[j]) * 0.5f - middle;
    const glm::vec3 outward(out.x, 0.0f, out.z);
    b.AddQuad(top[i], top[j], wet[j], wet[i], kWetSand, outward);
    b.AddQuad(wet[i], wet[j], bottom[j], bottom[i], kWetSand * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f), outward);
  }
  // The bed under the tiles, seen through the gaps between them: the grid's lines.
  const float lo = -0.5f * PlanningArt::kCellSpacing - 0.04f;
  const float hi = (static_cast<float>(n) - 0.5f) * PlanningArt::kCellSpacing + 0.04f;
  b.AddQuad({lo, PlanningArt::kBeachTop + 0.004f, lo}, {hi, PlanningArt::kBeachTop + 0.004f, lo},
            {hi, PlanningArt::kBeachTop + 0.004f, hi}, {lo, PlanningArt::kBeachTop + 0.004f, hi}, kGridBed,
            {0, 1, 0});
  // Palms and rocks on the beach's corners, clear of the cells.
  const float reach = 0.5f * PlanningArt::kCellSpacing + kBeachMargin * 0.55f;
  const float far = (static_cast<float>(n) - 1.0f) * PlanningArt::kCellSpacing + reach;
  const float y = PlanningArt::kBeachTop;
  AddPalm(b, {-reach, y, -reach}, 0.6f);
  AddPalm(b, {far, y, far}, 0.7f);
  AddPalm(b, {-reach, y, far}, 0.55f);
  AddPalm(b, {far + 0.1f, y, -reach + 0.25f}, 0.5f);
  b.AddFrustum({far, y, -reach - 0.1f}, {0.3f, 0.26f}, {0.12f, 0.1f}, 0.16f, kRock);
  b.AddFrustum({-reach - 0.15f, y, far * 0.5f}, {0.26f, 0.3f}, {0.1f, 0.12f}, 0.14f, kRock);
  return b.Build();
}

std::shared_ptr<const Mesh> MakeShallows(int32_t n) {
  // A ring from the waterline out into the sea, turquoise at the beach and sea blue at its outer
  // edge, where it meets the sea's own colour.
  const std::vector<glm::vec2> inner = Outline(n, 0.0f);
  const std::vector<glm::vec2> outer = Outline(n, kShallowsWidth);
  Mesh m;
  for (size_t i = 0; i < inner.size(); ++i) {
    m.positions.emplace_back(inner[i].x, 0.0f, inner[i].y);
    m.positions.emplace_back(outer[i].x, 0.0f, outer[i].y);
    m.normals.emplace_back(0.0f, 1.0f, 0.0f);
    m.normals.emplace_back(0.0f, 1.0f, 0.0f);
    m.colors.push_back(PlanningArt::kShallows);
    m.colors.push_back(PlanningArt::kSea);
  }
  const auto count = static_cast<uint32_t>(inner.size());
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t j = (i + 1) % count;
    const uint32_t a = 2 * i, b = 2 * i + 1, c = 2 * j, d = 2 * j + 1;
    // The outline turns from +X toward +Z: (inner i, inner j, outer i) winds to face up.
    m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
  }
  m.ComputeBounds();
  return std::make_shared<const Mesh>(std::move(m));
}

template <class Make>
std::shared_ptr<const Mesh> PerSize(std::map<int32_t, std::shared_ptr<const Mesh>>& cache, int32_t n,
                                    Make make) {
  n = std::max(n, 1);
  auto it = cache.find(n);
  if (it == cache.end()) it = cache.emplace(n, make(n)).first;
  return it->second;
}

}  // namespace

std::shared_ptr<const Mesh> PlanningArt::CellTile() {
  static const std::shared_ptr<const Mesh> mesh = MakeCellTile();
  return mesh;
}

std::shared_ptr<const Mesh> PlanningArt::CellFrame() {
  static const std::shared_ptr<const Mesh> mesh = MakeCellFrame();
  return mesh;
}

std::shared_ptr<const Mesh> PlanningArt::CellMark() {
  static const std::shared_ptr<const Mesh> mesh = MakeCellMark();
  return mesh;
}

std::shared_ptr<const Mesh> PlanningArt::Water() {
  static const std::shared_ptr<const Mesh> mesh = MakeWater();
  return mesh;
}

std::shared_ptr<const Mesh> PlanningArt::Island(int32_t gridSize) {
  static std::map<int32_t, std::shared_ptr<const Mesh>> cache;
  return PerSize(cache, gridSize, MakeIsland);
}

std::shared_ptr<const Mesh> PlanningArt::Shallows(int32_t gridSize) {
  static std::map<int32_t, std::shared_ptr<const Mesh>> cache;
  return PerSize(cache, gridSize, MakeShallows);
}

}  // namespace sky
