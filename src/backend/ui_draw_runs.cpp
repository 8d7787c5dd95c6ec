#include "backend/ui_draw_runs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/common.hpp>

namespace sky {
namespace {

using Vertex = UiDrawList::Vertex;
constexpr size_t kQuad = 6;
// The corners of a rectangle's two triangles, in the order the draw list keeps them.
constexpr glm::vec2 kCorners[kQuad] = {{-1, -1}, {1, -1}, {-1, 1}, {-1, 1}, {1, -1}, {1, 1}};
// Below this alpha the rounded shader drops every pixel: such a rectangle stays with it.
constexpr float kVisibleAlpha = 0.002f;

// The cuts along one axis of a rectangle (`axis` 0 for x), ordered: the quad's own edges, as they
// are, and in between the lines where the plain inside may begin (`reach` from the centre).
std::vector<UiDrawRuns::Cut> CutsOf(const Vertex* quad, int axis, float centre, const float (&reaches)[2]) {
  using Cut = UiDrawRuns::Cut;
  const auto a = static_cast<glm::length_t>(axis);
  Cut lo{quad[0].position[a], quad[0].local[a]}, hi = lo;
  for (size_t k = 1; k < kQuad; ++k) {
    if (quad[k].local[a] < lo.local) lo = Cut{quad[k].position[a], quad[k].local[a]};
    if (quad[k].local[a] > hi.local) hi = Cut{quad[k].position[a], quad[k].local[a]};
  }
  std::vector<Cut> cuts{lo, hi};
  for (float reach : reaches) {
    if (!(reach > 0.0f)) continue;
    for (float local : {-reach, reach})
      if (local > lo.local && local < hi.local) cuts.push_back(Cut{centre + local, local});
  }
  std::sort(cuts.begin(), cuts.end(), [](const Cut& p, const Cut& q) { return p.local < q.local; });
  cuts.erase(
      std::unique(cuts.begin(), cuts.end(), [](const Cut& p, const Cut& q) { return p.local == q.local; }),
      cuts.end());
  return cuts;
}

// Whether every pixel of the cell around `p` (a point from the centre, between cuts) is covered
// whole: inside the rectangle shrunk by the corners' reach along one axis and by the margin along
// the other.
bool Plain(glm::vec2 p, glm::vec2 half, float radius) {
  const float m = UiDrawRuns::kEdgeMargin;
  const glm::vec2 tall(half.x - radius - m, half.y - m), wide(half.x - m, half.y - radius - m);
  const glm::vec2 a = glm::abs(p);
  return (tall.x > 0.0f && tall.y > 0.0f && a.x <= tall.x && a.y <= tall.y) ||
         (wide.x > 0.0f && wide.y > 0.0f && a.x <= wide.x && a.y <= wide.y);
}

// The pieces of a rectangle cut along `xs` and `ys`, row by row; in a row, neighbouring cells of one
// kind make one piece.
std::vector<UiDrawRuns::Piece> PiecesOf(const std::vector<UiDrawRuns::Cut>& xs,
                                        const std::vector<UiDrawRuns::Cut>& ys, glm::vec2 half,
                                        float radius) {
  std::vector<UiDrawRuns::Piece> pieces;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    const float midY = (ys[k].local + ys[k + 1].local) * 0.5f;
    const auto plainAt = [&](size_t i) {
      return Plain(glm::vec2((xs[i].local + xs[i + 1].local) * 0.5f, midY), half, radius);
    };
    for (size_t start = 0; start + 1 < xs.size();) {
      const bool plain = plainAt(start);
      size_t end = start + 1;
      while (end + 1 < xs.size() && plainAt(end) == plain) ++end;
      pieces.push_back(UiDrawRuns::Piece{{xs[start], xs[end]}, {ys[k], ys[k + 1]}, plain});
      start = end;
    }
  }
  return pieces;
}

}  // namespace

void UiDrawRuns::Build(const UiDrawList& list, bool plainInsides) {
  vertices_.clear();
  runs_.clear();
  pending_.clear();
  quads_.clear();
  backdropCount_ = 0;
  const std::vector<Vertex>& from = list.vertices();
  const size_t backdrop = list.backdropCount();
  for (size_t j = 0; j + kQuad <= from.size(); j += kQuad) {
    if (j == backdrop) {
      Emit();
      backdropCount_ = vertices_.size();
    }
    rectangle_ = j / kQuad;
    AddQuad(&from[j], plainInsides);
  }
  Emit();
  if (backdrop >= from.size()) backdropCount_ = vertices_.size();
}

void UiDrawRuns::Emit() {
  Order();
  // The backdrop and the overlay are drawn apart: a run never spans both.
  bool runBreak = true;
  for (const size_t index : order_) {
    const Quad& q = quads_[index];
    const auto first = pending_.begin() + static_cast<std::ptrdiff_t>(q.first);
    vertices_.insert(vertices_.end(), first, first + static_cast<std::ptrdiff_t>(kQuad));
    if (!runBreak && runs_.back().shading == q.shading) {
      runs_.back().count += kQuad;
    } else {
      runs_.push_back(Run{vertices_.size() - kQuad, kQuad, q.shading});
    }
    runBreak = false;
  }
  pending_.clear();
  quads_.clear();
}

void UiDrawRuns::Order() {
  // Each quad goes to the first layer after every earlier quad that shares a pixel with it and has
  // another shading (one of the same shading may stay in its layer, drawn after it there). The
  // layers are drawn in turn, each one shading after another: two quads that overlap keep their
  // order, and the order of two that do not changes no pixel, so the picture is the list's, in a few
  // draw calls instead of one a change of shading. A grid of cells finds the earlier quads near one.
  constexpr float kCell = 128.0f;
  constexpr size_t kCells = 64;
  // A cell a side of the grid round the screen's origin, those beyond it in the last (NaN in the first).
  const auto cellOf = [](float v) -> size_t {
    const float c = std::floor(v / kCell) + static_cast<float>(kCells) * 0.5f;
    if (!(c > 0.0f)) return 0;
    return c >= static_cast<float>(kCells - 1) ? kCells - 1 : static_cast<size_t>(c);
  };
  cells_.resize(kCells * kCells);
  for (std::vector<size_t>& cell : cells_) cell.clear();
  for (size_t i = 0; i < quads_.size(); ++i) {
    Quad& q = quads_[i];
    const size_t x0 = cellOf(q.min.x), x1 = cellOf(q.max.x), y0 = cellOf(q.min.y), y1 = cellOf(q.max.y);
    for (size_t y = y0; y <= y1; ++y)
      for (size_t x = x0; x <= x1; ++x) {
        std::vector<size_t>& cell = cells_[y * kCells + x];
        for (const size_t j : cell) {
          const Quad& p = quads_[j];
          // The pieces of one rectangle never overlap; edges that only touch share no pixel.
          if (p.rectangle == q.rectangle ||
              !(p.min.x < q.max.x && q.min.x < p.max.x && p.min.y < q.max.y && q.min.y < p.max.y))
            continue;
          q.layer = std::max(q.layer, p.layer + (p.shading == q.shading ? 0 : 1));
        }
        cell.push_back(i);
      }
  }
  order_.resize(quads_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
    const Quad &p = quads_[a], &q = quads_[b];
    if (p.layer != q.layer) return p.layer < q.layer;
    return p.shading < q.shading;
  });
}

void UiDrawRuns::AddQuad(const Vertex* quad, bool plainInsides) {
  const Vertex& v = quad[0];
  const bool glyph = v.shape.z < 0.0f;
  const glm::vec2 half(v.shape.x, v.shape.y);
  const float radius = v.shape.z;
  std::vector<Piece> pieces;
  float plainArea = 0.0f;
  if (!glyph && plainInsides && v.color.a > kVisibleAlpha) {
    const glm::vec2 centre = v.position - v.local;
    const float m = kEdgeMargin;
    pieces = PiecesOf(CutsOf(quad, 0, centre.x, {half.x - m, half.x - radius - m}),
                      CutsOf(quad, 1, centre.y, {half.y - m, half.y - radius - m}), half, radius);
    for (const Piece& p : pieces)
      if (p.plain) plainArea += (p.x[1].local - p.x[0].local) * (p.y[1].local - p.y[0].local);
  }
  if (plainArea < kMinPlainArea) {
    Add(quad, glyph ? Shading::Glyph : Shading::Rounded);
    return;
  }
  for (const Piece& p : pieces) AddPiece(v, p);
}

void UiDrawRuns::AddPiece(const Vertex& model, const Piece& piece) {
  Vertex quad[kQuad];
  for (size_t k = 0; k < kQuad; ++k) {
    const Cut& cx = piece.x[kCorners[k].x < 0.0f ? 0 : 1];
    const Cut& cy = piece.y[kCorners[k].y < 0.0f ? 0 : 1];
    quad[k] = Vertex{{cx.position, cy.position}, model.uv, model.color, {cx.local, cy.local}, model.shape};
  }
  Add(quad, piece.plain ? Shading::Plain : Shading::Rounded);
}

void UiDrawRuns::Add(const Vertex* quad, Shading shading) {
  Quad q{pending_.size(), shading, quad[0].position, quad[0].position, rectangle_, 0};
  for (size_t k = 1; k < kQuad; ++k) {
    q.min = glm::min(q.min, quad[k].position);
    q.max = glm::max(q.max, quad[k].position);
  }
  pending_.insert(pending_.end(), quad, quad + kQuad);
  quads_.push_back(q);
}

}  // namespace sky
