#pragma once

#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backend/draw_counts.h"
#include "backend/receiver_parts.h"
#include "backend/scene_draw_list.h"
#include "platform/math/bounds.h"

namespace sky {

class Camera;
class Mesh;

// Draws a large receiver of a perspective view (the ground, the sea) in parts, each with only what
// its pixels need (ReceiverParts): the whole program where a shadow may fall, the program without
// the shadow lookup where the haze begins, neither elsewhere. The picture is the same as drawn whole.
class ReceiverPainter {
 public:
  // Draws the receiver with or without the haze and the shadow lookup, in the scissor set.
  using DrawWith = std::function<void(bool fog, bool shadowed)>;

  // Finds this frame's casters (each on its own, not the batches it is merged into: a batch's box
  // spans a whole patch) and how far beyond its texels the map's filter darkens. Without shadows or
  // in an orthographic view there are none.
  void Find(const SceneDrawList& list, const Camera& camera, const glm::mat4& lightViewProjection,
            int shadowResolution, bool shadows);
  // Draws a receiver of `bounds` in its parts through `draw`; `fog` says whether the view has haze.
  // With a `clip` the frame is drawn only inside it (the scissor set to it, as this leaves it).
  void Draw(const Camera& camera, const Bounds& bounds, glm::vec3 lightDirection, glm::ivec2 viewport,
            bool fog, const DrawWith& draw, DrawCounts& counts,
            const ReceiverParts::Rect* clip = nullptr) const;
  // Forgets the clumps of meshes that are gone.
  void Prune();

 private:
  struct Clumps {
    std::weak_ptr<const Mesh> mesh;
    std::vector<Bounds> boxes;
  };
  const std::vector<Bounds>& ClumpsOf(const std::shared_ptr<const Mesh>& mesh);

  std::unordered_map<const Mesh*, Clumps> clumps_;
  std::vector<Bounds> casterBoxes_;  // this frame's casters, for where their shadows may fall
  float casterMargin_ = 0.0f;
  glm::mat4 viewProjection_{1.0f};
};

}  // namespace sky
