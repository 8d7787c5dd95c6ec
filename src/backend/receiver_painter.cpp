#include "backend/receiver_painter.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "backend/lit_programs.h"
#include "backend/receiver_parts.h"
#include "backend/still_batches.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"

namespace sky {

void ReceiverPainter::Find(const SceneDrawList& list, const Camera& camera,
                           const glm::mat4& lightViewProjection, int shadowResolution, bool shadows) {
  casterBoxes_.clear();
  if (!shadows || camera.orthographic) return;
  // A caster of many clumps (a mesh of trees) goes by its clumps.
  const auto& items = list.items();
  size_t count = 0;
  for (const SceneDrawList::Item& item : items)
    count += !StillBatches::IsLarge(item) && item.shading != MeshShading::Unlit;
  for (const SceneDrawList::Item& item : items) {
    if (StillBatches::IsLarge(item) || item.shading == MeshShading::Unlit) continue;
    if (!SceneDrawList::Intersects(lightViewProjection, item.worldBounds)) continue;
    if (count > ReceiverParts::kMaxCasters || !item.mesh || !*item.mesh) {
      casterBoxes_.push_back(item.worldBounds);
      continue;
    }
    for (const Bounds& clump : ClumpsOf(*item.mesh))
      casterBoxes_.push_back(ReceiverParts::Carried(clump, item.model));
  }
  // The map's filter reads a texel either side of the point: a caster darkens that much beyond its
  // own texels. The light's projection scales world units to clip units along its first two rows.
  const glm::mat4& l = lightViewProjection;
  const float scale = std::min(glm::length(glm::vec3(l[0][0], l[1][0], l[2][0])),
                               glm::length(glm::vec3(l[0][1], l[1][1], l[2][1])));
  casterMargin_ = 3.0f * 2.0f / (std::max(scale, 1e-6f) * static_cast<float>(shadowResolution)) + 0.02f;
  viewProjection_ = camera.projectionMatrix() * camera.viewMatrix();
}

const std::vector<Bounds>& ReceiverPainter::ClumpsOf(const std::shared_ptr<const Mesh>& mesh) {
  Clumps& entry = clumps_[mesh.get()];
  if (entry.mesh.lock() != mesh) {
    entry.mesh = mesh;
    entry.boxes = ReceiverParts::Clumps(mesh->positions, mesh->bounds());
  }
  return entry.boxes;
}

void ReceiverPainter::Prune() {
  std::erase_if(clumps_, [](const auto& entry) { return entry.second.mesh.expired(); });
}

namespace {

ReceiverParts::Rect Within(const ReceiverParts::Rect& r, const ReceiverParts::Rect* clip) {
  if (!clip) return r;
  const int x0 = std::max(r.x, clip->x), y0 = std::max(r.y, clip->y);
  const int x1 = std::min(r.x + r.width, clip->x + clip->width),
            y1 = std::min(r.y + r.height, clip->y + clip->height);
  return ReceiverParts::Rect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

}  // namespace

void ReceiverPainter::Draw(const Camera& camera, const Bounds& bounds, glm::vec3 lightDirection,
                           glm::ivec2 viewport, bool fog, const DrawWith& draw, DrawCounts& counts,
                           const ReceiverParts::Rect* clip) const {
  // First the parts where a shadow may fall, with the whole program; then, where the haze begins,
  // the program without the shadow lookup; then the rest with neither. Each later part lands on the
  // same depth as the earlier ones, so a strict depth test leaves what they drew alone.
  glEnable(GL_SCISSOR_TEST);
  const std::vector<ReceiverParts::Rect> shadowed = ReceiverParts::ShadowRects(
      casterBoxes_, lightDirection, bounds, casterMargin_, viewProjection_, viewport);
  for (const ReceiverParts::Rect& part : shadowed) {
    const ReceiverParts::Rect r = Within(part, clip);
    glScissor(r.x, r.y, r.width, r.height);
    draw(fog, true);
    ++counts.receiverParts;
    // Where the next part overlaps this one its pixels are drawn already.
    glDepthFunc(GL_LESS);
  }
  glDepthFunc(GL_LESS);
  if (fog) {
    const ReceiverParts::Rect far = ReceiverParts::FarRect(
        bounds, camera.transform().position(), camera.transform().forward(), camera.projectionMatrix(),
        camera.projectionMatrix() * camera.viewMatrix(), LitPrograms::kHazeStart, viewport);
    if (!far.empty()) {
      const ReceiverParts::Rect r = Within(far, clip);
      glScissor(r.x, r.y, r.width, r.height);
      draw(true, false);
      ++counts.receiverParts;
    }
  }
  if (clip) {
    glScissor(clip->x, clip->y, clip->width, clip->height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  draw(false, false);
  ++counts.receiverParts;
  glDepthFunc(GL_LEQUAL);
}

}  // namespace sky
