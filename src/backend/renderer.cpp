#include "backend/renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <limits>

#include "backend/frame_signature.h"
#include "backend/gl.h"
#include "backend/receiver_parts.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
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

std::unique_ptr<Renderer> Renderer::Create(const char* header, FontAtlas::Baked font, std::string* error) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  std::string sceneError;
  if (!renderer->scene_.Init(header, &sceneError)) {
    if (error) *error = "scene shaders: " + sceneError;
    return nullptr;
  }
  if (!sceneError.empty()) Log::Error("Renderer: " + sceneError + "; drawing without shadows.");
  if (!renderer->ui_.Init(header, std::move(font.atlas), error)) return nullptr;
  if (!font.error.empty()) Log::Error("Renderer: " + font.error + "; labels are not drawn.");
  return renderer;
}

bool Renderer::Draw(const World& world, glm::ivec2 size, bool keepUnchanged, bool inParts) {
  const Camera* camera = Camera::Main(world);
  if (camera) scene_.Prepare(world, *camera, size);
  ui_.Prepare(world, size, world.time().realSecondsSinceStart);
  NoteSignature(
      camera ? FrameSignature::OfScene(camera, &scene_.drawList(), &scene_.particles().vertices()) : 0,
      FrameSignature::OfUi(ui_.drawList()), size);
  if (keepUnchanged && !changed_) return false;
  // A frame asked for whole (a picture, a window that lost its own) is drawn whole, and kept.
  part_ = inParts && keepUnchanged && copy_.Holds(size) ? ChangedPart(camera, size) : std::nullopt;
  if (part_) {
    // The window's picture after the swap is put back from the copy unless it is the last frame.
    if (!WindowKeptLastFrame()) copy_.Restore();
    glEnable(GL_SCISSOR_TEST);
    glScissor(part_->x, part_->y, part_->width, part_->height);
    scene_.SetClip(&*part_);
  }
  DrawLayers(camera, size);
  if (part_) {
    glDisable(GL_SCISSOR_TEST);
    scene_.SetClip(nullptr);
    copy_.KeepPart(*part_);
    recentParts_.push_back(*part_);
    if (recentParts_.size() > kPartsChecked) recentParts_.erase(recentParts_.begin());
  } else if (inParts) {
    copy_.Keep(size);
  } else {
    copy_.Drop();
  }
  if (!part_) {
    recentParts_.clear();
    windowMatches_ = 0;
  }
  if (inParts) {
    KeepShown(camera);
  } else {
    lastUi_.clear();
    lastScene_.clear();
  }
  return true;
}

void Renderer::KeepShown(const Camera* camera) {
  lastUi_ = ui_.drawList().vertices();
  lastScene_.clear();
  if (camera) {
    for (const SceneDrawList::Item& item : scene_.drawList().items())
      lastScene_.push_back(Shown{item.mesh ? static_cast<const void*>(item.mesh->get()) : nullptr, item.model,
                                 item.color, item.shading, item.visible, item.worldBounds});
  }
  lastView_ = ViewOf(camera);
  lastShadowMaps_ = scene_.counts().shadowMapsDrawn;
}

std::optional<Rect> Renderer::SceneChangedArea(const Camera* camera, glm::ivec2 size) const {
  if (!sceneChanged_) return Rect{};
  // Only meshes that moved, turned up or went, under the same view, with the same shadows and no
  // particles: what changed then lies within their boxes, before and after.
  if (!camera || ViewOf(camera) != lastView_ || scene_.counts().shadowMapsDrawn != lastShadowMaps_ ||
      !scene_.particles().vertices().empty())
    return std::nullopt;
  const auto& items = scene_.drawList().items();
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
    const Shown now{item.mesh ? static_cast<const void*>(item.mesh->get()) : nullptr,
                    item.model,
                    item.color,
                    item.shading,
                    item.visible,
                    item.worldBounds};
    const Shown& before = lastScene_[i];
    if (now == before) continue;
    if ((before.visible && !add(before.bounds)) || (now.visible && !add(now.bounds))) return std::nullopt;
  }
  if (hi.x < lo.x) return Rect{};
  return Rect{lo, hi - lo};
}

bool Renderer::WindowKeptLastFrame() {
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

std::optional<ScreenCopy::Rect> Renderer::ChangedPart(const Camera* camera, glm::ivec2 size) const {
  const std::optional<Rect> ui = UiDrawList::ChangedArea(lastUi_, ui_.drawList().vertices());
  const std::optional<Rect> scene = SceneChangedArea(camera, size);
  if (!ui || !scene) return std::nullopt;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Rect& area : {*ui, *scene}) {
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
  return ScreenCopy::Rect{x0, y0, x1 - x0, y1 - y0};
}

void Renderer::DrawLayers(const Camera* camera, glm::ivec2 size) {
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  if (!camera) {
    glClearColor(0.12f, 0.13f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ui_.DrawBackdrop(false);
    ui_.DrawOverlay();
    return;
  }
  // Every pixel gets the scene, the sky or an opaque backdrop: only depth needs clearing.
  glClear(GL_DEPTH_BUFFER_BIT);
  ui_.DrawOccluders();
  const bool sky = !ui_.drawList().backdropCoversScreen();
  if (!scene_.DrawOpaque(*camera, sky, ui_.drawList().backdropCount() > 0) && sky)
    scene_.DrawSky(*camera, size);
  ui_.DrawBackdrop(true);
  scene_.DrawTransparent(*camera);
  scene_.DrawParticles(*camera);
  ui_.DrawOverlay();
}

void Renderer::NoteSignature(uint64_t scene, uint64_t ui, glm::ivec2 size) {
  sceneChanged_ = !drawnBefore_ || scene != sceneSignature_ || size != size_;
  changed_ = sceneChanged_ || ui != uiSignature_;
  sceneSignature_ = scene;
  uiSignature_ = ui;
  size_ = size;
  drawnBefore_ = true;
}

}  // namespace sky
