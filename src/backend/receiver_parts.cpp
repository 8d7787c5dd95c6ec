#include "backend/receiver_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <utility>

namespace sky {
namespace {

// Below this the light runs nearly level: a sweep down to the floor would reach far off.
constexpr float kSteepestLevelLight = 0.05f;

ReceiverParts::Rect WholeScreen(glm::ivec2 viewport) {
  return {0, 0, viewport.x, viewport.y};
}

int64_t Area(const ReceiverParts::Rect& r) {
  return static_cast<int64_t>(r.width) * r.height;
}

ReceiverParts::Rect Union(const ReceiverParts::Rect& a, const ReceiverParts::Rect& b) {
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

// The pixels round the projection of the points' convex hull, a pixel to spare on each side, within
// the viewport. The part of the hull behind the eye is cut off where it crosses the eye's plane: a
// crossing edge then runs off the screen, and so does the rectangle. Empty when all of it is behind.
template <size_t N>
ReceiverParts::Rect RectAround(const std::array<glm::vec3, N>& points, size_t count,
                               const glm::mat4& viewProjection, glm::ivec2 viewport) {
  constexpr float kAhead = 1e-4f;
  std::array<glm::vec4, N> clip;
  for (size_t i = 0; i < count; ++i) clip[i] = viewProjection * glm::vec4(points[i], 1.0f);
  glm::vec2 lo(1e6f), hi(-1e6f);
  bool any = false;
  const auto add = [&](const glm::vec4& c) {
    const glm::vec2 ndc = glm::vec2(c) / c.w;
    const glm::vec2 p =
        glm::clamp((ndc * 0.5f + 0.5f) * glm::vec2(viewport), glm::vec2(-1e6f), glm::vec2(1e6f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    any = true;
  };
  for (size_t i = 0; i < count; ++i) {
    if (!(clip[i].w > kAhead)) continue;
    add(clip[i]);
    // Every segment from here to a point behind the eye: the hull's cut lies among where they cross.
    for (size_t j = 0; j < count; ++j) {
      if (clip[j].w > kAhead) continue;
      const float t = (clip[i].w - kAhead) / (clip[i].w - clip[j].w);
      add(glm::mix(clip[i], clip[j], t));
    }
  }
  if (!any) return {};
  const glm::vec2 size(viewport);
  lo = glm::clamp(glm::floor(lo) - 1.0f, glm::vec2(0.0f), size);
  hi = glm::clamp(glm::ceil(hi) + 1.0f, glm::vec2(0.0f), size);
  const int x = static_cast<int>(lo.x), y = static_cast<int>(lo.y);
  return {x, y, static_cast<int>(hi.x) - x, static_cast<int>(hi.y) - y};
}

std::array<glm::vec3, 8> Corners(const Bounds& b) {
  std::array<glm::vec3, 8> corners;
  for (size_t i = 0; i < 8; ++i)
    corners[i] =
        b.center + b.extents * glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
  return corners;
}

}  // namespace

bool ReceiverParts::Project(glm::vec3 point, const glm::mat4& viewProjection, glm::ivec2 viewport,
                            glm::vec2* pixel) {
  const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
  if (!(clip.w > 1e-5f)) return false;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Far off screen the figure only needs to stay a finite float: the rectangle is clamped later.
  *pixel = glm::clamp((ndc * 0.5f + 0.5f) * glm::vec2(viewport), glm::vec2(-1e6f), glm::vec2(1e6f));
  return true;
}

std::vector<ReceiverParts::Rect> ReceiverParts::ShadowRects(const std::vector<Bounds>& casters,
                                                            glm::vec3 lightDirection, const Bounds& receiver,
                                                            float margin, const glm::mat4& viewProjection,
                                                            glm::ivec2 viewport) {
  std::vector<Rect> rects;
  if (casters.empty() || viewport.x <= 0 || viewport.y <= 0) return rects;
  if (!(lightDirection.y < -kSteepestLevelLight)) return {WholeScreen(viewport)};
  const float bottom = receiver.Min().y, top = receiver.Max().y;
  const auto sweep = [&](const Bounds& box) {
    const Bounds wide(box.center, box.extents + glm::vec3(margin));
    const std::array<glm::vec3, 8> corners = Corners(wide);
    // The swept box within the receiver's heights is the hull of its corners there and of its cuts
    // by the heights' two planes: the corners above a plane carried down onto it, and the box's own
    // cut where the plane passes through it.
    std::array<glm::vec3, 32> points;
    size_t count = 0;
    for (const glm::vec3& c : corners)
      if (c.y >= bottom && c.y <= top) points[count++] = c;
    for (const float h : {bottom, top}) {
      for (const glm::vec3& c : corners)
        if (c.y > h) points[count++] = c + lightDirection * ((c.y - h) / -lightDirection.y);
      if (h > wide.Min().y && h < wide.Max().y) {
        const glm::vec3 lo = wide.Min(), hi = wide.Max();
        for (const float x : {lo.x, hi.x})
          for (const float z : {lo.z, hi.z}) points[count++] = glm::vec3(x, h, z);
      }
    }
    if (count == 0) return Rect{};
    // Nothing of a shadow that lands beside the receiver falls on it.
    glm::vec2 lo(points[0].x, points[0].z), hi = lo;
    for (size_t i = 1; i < count; ++i) {
      lo = glm::min(lo, glm::vec2(points[i].x, points[i].z));
      hi = glm::max(hi, glm::vec2(points[i].x, points[i].z));
    }
    const glm::vec3 rlo = receiver.Min(), rhi = receiver.Max();
    if (hi.x < rlo.x || lo.x > rhi.x || hi.y < rlo.z || lo.y > rhi.z) return Rect{};
    return RectAround(points, count, viewProjection, viewport);
  };
  if (casters.size() > kMaxCasters) {
    Bounds all = casters.front();
    for (const Bounds& b : casters) all.Encapsulate(b);
    const Rect r = sweep(all);
    if (!r.empty()) rects.push_back(r);
    return rects;
  }
  for (const Bounds& b : casters) {
    const Rect r = sweep(b);
    if (!r.empty()) rects.push_back(r);
  }
  Merge(rects);
  return rects;
}

std::vector<Bounds> ReceiverParts::Clumps(const std::vector<glm::vec3>& positions, const Bounds& whole) {
  std::vector<std::pair<glm::ivec2, Bounds>> cells;
  for (const glm::vec3& p : positions) {
    const glm::vec2 at = glm::floor(glm::vec2(p.x, p.z) / kClumpCell);
    if (!(std::abs(at.x) < 1e6f && std::abs(at.y) < 1e6f)) return {whole};
    const glm::ivec2 cell(at);
    auto it = std::find_if(cells.begin(), cells.end(), [&](const auto& c) { return c.first == cell; });
    if (it == cells.end()) {
      if (cells.size() == kMaxClumps * 4) return {whole};
      cells.emplace_back(cell, Bounds(p, glm::vec3(0.0f)));
    } else {
      it->second.Encapsulate(p);
    }
  }
  // Boxes less than half a cell apart belong to one clump (a tree across a cell border is one tree).
  std::vector<Bounds> clumps;
  clumps.reserve(cells.size());
  for (const auto& [cell, box] : cells) clumps.push_back(box);
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < clumps.size() && !merged; ++i)
      for (size_t j = i + 1; j < clumps.size() && !merged; ++j) {
        const glm::vec3 gap =
            glm::abs(clumps[i].center - clumps[j].center) - clumps[i].extents - clumps[j].extents;
        if (gap.x > 0.5f * kClumpCell || gap.z > 0.5f * kClumpCell) continue;
        clumps[i].Encapsulate(clumps[j]);
        clumps.erase(clumps.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
  }
  if (clumps.empty() || clumps.size() > kMaxClumps) return {whole};
  return clumps;
}

Bounds ReceiverParts::Carried(const Bounds& box, const glm::mat4& model) {
  const std::array<glm::vec3, 8> corners = Corners(box);
  Bounds out(glm::vec3(model * glm::vec4(corners[0], 1.0f)), glm::vec3(0.0f));
  for (const glm::vec3& c : corners) out.Encapsulate(glm::vec3(model * glm::vec4(c, 1.0f)));
  return out;
}

void ReceiverParts::Merge(std::vector<Rect>& rects) {
  // The pair whose union adds the fewest pixels becomes one, until few enough are left (where they
  // overlap, the pixels are shaded once: see SceneRenderer).
  while (rects.size() > kMaxRects) {
    size_t bestI = 0, bestJ = 1;
    int64_t bestGrowth = INT64_MAX;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const int64_t growth = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
        if (growth < bestGrowth) {
          bestGrowth = growth;
          bestI = i;
          bestJ = j;
        }
      }
    rects[bestI] = Union(rects[bestI], rects[bestJ]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
  }
}

ReceiverParts::Rect ReceiverParts::FarRect(const Bounds& bounds, glm::vec3 eye, glm::vec3 forward,
                                           const glm::mat4& projection, const glm::mat4& viewProjection,
                                           float distance, glm::ivec2 viewport) {
  if (viewport.x <= 0 || viewport.y <= 0) return {};
  // A point seen through the corner of the view lies farthest off for its depth: depth / cos(angle).
  const float tanX = (1.0f + std::abs(projection[2][0])) / std::max(std::abs(projection[0][0]), 1e-6f);
  const float tanY = (1.0f + std::abs(projection[2][1])) / std::max(std::abs(projection[1][1]), 1e-6f);
  const float nearest = distance / std::sqrt(1.0f + tanX * tanX + tanY * tanY);
  const std::array<glm::vec3, 8> corners = Corners(bounds);
  std::array<float, 8> depth;
  for (size_t i = 0; i < 8; ++i) depth[i] = glm::dot(corners[i] - eye, forward);
  // The part of the box beyond that depth: its corners there, and where its edges cross it.
  std::array<glm::vec3, 20> points;
  size_t count = 0;
  for (size_t i = 0; i < 8; ++i) {
    if (depth[i] >= nearest) points[count++] = corners[i];
    for (size_t bit = 1; bit < 8; bit <<= 1) {
      const size_t j = i | bit;
      if (j == i) continue;
      if ((depth[i] >= nearest) == (depth[j] >= nearest)) continue;
      const float t = (nearest - depth[i]) / (depth[j] - depth[i]);
      points[count++] = glm::mix(corners[i], corners[j], t);
    }
  }
  if (count == 0) return {};
  return RectAround(points, count, viewProjection, viewport);
}

}  // namespace sky
