#pragma once

#include <cstddef>
#include <vector>

#include "backend/ui_draw_list.h"

namespace sky {

// The UI draw list as the GPU gets it: runs of vertices that one program draws. Two quads that share
// a pixel are drawn in the list's order; others are grouped by program (see Order), since every run
// is a draw call, which software GL pays for in time and in memory held until the frame is drawn.
//
// A rounded rectangle's shader works out, for every pixel, how far it lies from the rounded edge; but
// only the pixels near that edge are partly covered, and software GL pays for the sum at every one of
// them. So each large rectangle is cut into pieces: its inside, where every pixel is whole, is drawn
// plain (its colour, nothing else), and only a frame along the edge and the corners' squares keep the
// rounded shader. A plain pixel gets exactly what the rounded shader gives it there (coverage 1 times
// the colour's alpha), so the picture does not change. The pieces of one rectangle never overlap, and
// every pixel is drawn by the same quads in the same order, so the blending stays as it was.
class UiDrawRuns {
 public:
  enum class Shading { Rounded, Plain, Glyph };
  struct Run {
    size_t first = 0, count = 0;
    Shading shading = Shading::Rounded;
  };
  // A line across a rectangle: where it lies on the screen, and how far from the centre.
  struct Cut {
    float position, local;
  };
  // A piece of a rectangle between two cuts along each axis.
  struct Piece {
    Cut x[2], y[2];
    bool plain = false;
  };

  // The plain inside keeps this much off the edge (in pixels): at 0.5 the rounded shader's coverage
  // is exactly 1; the extra keeps the rounding of the distance from mattering.
  static constexpr float kEdgeMargin = 0.5f + 1.0f / 16.0f;
  // A rectangle whose plain inside would be smaller than this (in square pixels) is left whole.
  static constexpr float kMinPlainArea = 32.0f * 32.0f;

  // With `plainInsides` false every rectangle stays whole, as the list has it.
  void Build(const UiDrawList& list, bool plainInsides = true);

  const std::vector<UiDrawList::Vertex>& vertices() const { return vertices_; }
  // Vertices [0, backdropCount) belong behind the scene, the rest in front of it; no run spans both.
  size_t backdropCount() const { return backdropCount_; }
  const std::vector<Run>& runs() const { return runs_; }

 private:
  // A quad of the part being built (the backdrop or the overlay), before it is put in order.
  struct Quad {
    size_t first;  // its vertices in pending_
    Shading shading;
    glm::vec2 min, max;  // its box on the screen
    size_t rectangle;    // the list's rectangle it is a piece of
    int layer;
  };

  void AddQuad(const UiDrawList::Vertex* quad, bool plainInsides);
  void AddPiece(const UiDrawList::Vertex& model, const Piece& piece);
  void Add(const UiDrawList::Vertex* quad, Shading shading);
  // Puts the pending quads in order and appends them, in runs, to the vertices.
  void Emit();
  void Order();

  std::vector<UiDrawList::Vertex> vertices_;
  std::vector<Run> runs_;
  size_t backdropCount_ = 0;
  std::vector<UiDrawList::Vertex> pending_;
  std::vector<Quad> quads_;
  size_t rectangle_ = 0;
  std::vector<size_t> order_;
  std::vector<std::vector<size_t>> cells_;
};

}  // namespace sky
