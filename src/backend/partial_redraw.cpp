#include "backend/partial_redraw.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <limits>

#include "backend/frame_signature.h"
#include "backend/gl.h"
#include "backend/receiver_parts.h"
#include "platform/render/camera.h"

namespace sky {
namespace {

// The view a frame is seen through.
uint64_t ViewOf(const Camera* camera) {
  FrameSignature key;
  if (camera) {
    key.AddValue(camera->viewMatrix());
    key.AddValue(camera->projectionMatrix());
    key.AddValue(camera->backgroundColor);
  }
  return key.value();
}

}  // namespace

PartialRedraw::Shown PartialRedraw::ShownOf(const SceneDrawList::Item& item) {
  return Shown{item.mesh ? static_cast<const void*>(item.mesh->get()) : nullptr,
               item.model,
               item.color,
               item.shading,
               item.visible,
               item.worldBounds};
}

std::optional<PartialRedraw::Part> PartialRedraw::Find(const Camera* camera, const SceneRenderer& scene,
                                                       const UiDrawList& ui, bool sceneChanged,
                                                       glm::ivec2 size) const {
#ifdef __EMSCRIPTEN__
  // A page's canvas is not kept after it is shown, and in WebKit putting the kept copy back does not
  // bring the last frame back either: a part drawn there stands alone on black. In a browser every
  // drawn frame is drawn whole.
  (void)camera, (void)scene, (void)ui, (void)sceneChanged, (void)size;
  return std::nullopt;
#else
  if (!copy_.Holds(size)) return std::nullopt;
  const std::optional<Rect> uiArea = UiDrawList::ChangedArea(lastUi_, ui.vertices());
  const std::optional<Rect> sceneArea = SceneChangedArea(camera, scene, sceneChanged, size);
  if (!uiArea || !sceneArea) return std::nullopt;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Rect& area : {*uiArea, *sceneArea}) {
    if (area.size.x <= 0.0f || area.size.y <= 0.0f) continue;
    lo = glm::min(lo, area.min);
    hi = glm::max(hi, area.max());
  }
  if (hi.x < lo.x) return std::nullopt;
  // Whole pixels round it, and two more for the soft edges of rounded rectangles and glyphs.
  const int x0 = std::max(static_cast<int>(std::floor(lo.x)) - 2, 0);
  const int y0 = std::max(static_cast<int>(std::floor(lo.y)) - 2, 0);
  const int x1 = std::min(static_cast<int>(std::ceil(hi.x)) + 2, size.x);
  const int y1 = std::min(static_cast<int>(std::ceil(hi.y)) + 2, size.y);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  // Drawing a part of half the screen or more costs about what the whole frame does.
  if (static_cast<int64_t>(x1 - x0) * (y1 - y0) * 2 > static_cast<int64_t>(size.x) * size.y)
    return std::nullopt;
  return Part{x0, y0, x1 - x0, y1 - y0};
#endif
}

std::optional<Rect> PartialRedraw::SceneChangedArea(const Camera* camera, const SceneRenderer& scene,
                                                    bool sceneChanged, glm::ivec2 size) const {
  if (!sceneChanged) return Rect{};
  // Only meshes that moved, turned up or went, under the same view, with the same shadows and no
  // particles: what changed then lies within their boxes, before and after.
  if (!camera || ViewOf(camera) != lastView_ || scene.counts().shadowMapsDrawn != lastShadowMaps_ ||
      !scene.particles().vertices().empty())
    return std::nullopt;
  const auto& items = scene.drawList().items();
  if (items.size() != lastScene_.size()) return std::nullopt;
  const glm::mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  const auto add = [&](const Bounds& box) {
    const glm::vec3 a = box.Min(), b = box.Max();
    for (int i = 0; i < 8; ++i) {
      glm::vec2 pixel;
      if (!ReceiverParts::Project(glm::vec3(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z),
                                  viewProjection, size, &pixel))
        return false;
      lo = glm::min(lo, pixel);
      hi = glm::max(hi, pixel);
    }
    return true;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const SceneDrawList::Item& item = items[i];
    const Shown now = ShownOf(item);
    const Shown& before = lastScene_[i];
    if (now == before) continue;
    if ((before.visible && !add(before.bounds)) || (now.visible && !add(now.bounds))) return std::nullopt;
  }
  if (hi.x < lo.x) return Rect{};
  return Rect{lo, hi - lo};
}

void PartialRedraw::Begin(const Part& part, SceneRenderer& scene) {
  // The window's picture after the swap is put back from the copy unless it is the last frame.
  if (!WindowKeptLastFrame()) copy_.Restore();
  glEnable(GL_SCISSOR_TEST);
  glScissor(part.x, part.y, part.width, part.height);
  scene.SetClip(&part);
}

void PartialRedraw::End(const std::optional<Part>& part, const Camera* camera, SceneRenderer& scene,
                        const UiDrawList& ui, glm::ivec2 size, bool keeping) {
  if (part) {
    glDisable(GL_SCISSOR_TEST);
    scene.SetClip(nullptr);
    copy_.KeepPart(*part);
    recentParts_.push_back(*part);
    if (recentParts_.size() > kPartsChecked) recentParts_.erase(recentParts_.begin());
  } else {
    recentParts_.clear();
    windowMatches_ = 0;
    if (keeping) {
      copy_.Keep(size);
    } else {
      copy_.Drop();
    }
  }
  if (keeping) {
    KeepShown(camera, scene, ui);
  } else {
    lastUi_.clear();
    lastScene_.clear();
  }
}

bool PartialRedraw::WindowKeptLastFrame() {
  if (recentParts_.empty()) return false;
  // A driver that kept the last frame a few times in a row keeps doing so: reading pixels back
  // costs about as much as drawing a small part.
  if (windowMatches_ >= kMatchesTrusted) return true;
  if (!copy_.WindowMatches(recentParts_)) {
    windowMatches_ = 0;
    return false;
  }
  ++windowMatches_;
  return true;
}

void PartialRedraw::KeepShown(const Camera* camera, const SceneRenderer& scene, const UiDrawList& ui) {
  lastUi_ = ui.vertices();
  lastScene_.clear();
  if (camera) {
    for (const SceneDrawList::Item& item : scene.drawList().items()) lastScene_.push_back(ShownOf(item));
  }
  lastView_ = ViewOf(camera);
  lastShadowMaps_ = scene.counts().shadowMapsDrawn;
}

}  // namespace sky
