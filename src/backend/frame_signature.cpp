/*
 * Reduces what a frame would show to one 64-bit number, so that two frames can be compared without
 * drawing them. Of takes the scene half and the UI half as separate hashes and mixes the two
 * results; each half starts a fresh signature and feeds it through AddValue into Add. The order of
 * those calls is part of the result.
 */
#include "backend/frame_signature.h"

#include <cstring>

#include "backend/scene_draw_list.h"
#include "backend/ui_draw_list.h"
#include "platform/core/entity.h"
#include "platform/render/camera.h"

namespace sky {

void FrameSignature::Add(const void* data, size_t bytes) {
  // FNV-1a over 64-bit words: a frame's UI alone is tens of kilobytes, and a byte-wise hash of it
  // would cost more than it saves.
  constexpr uint64_t kPrime = 1099511628211ull;
  const auto* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  // Twenty bytes mix as two words and then four single bytes. Copying with memcpy lets the data
  // start at any address.
  for (; i + sizeof(uint64_t) <= bytes; i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    hash_ = (hash_ ^ word) * kPrime;
  }
  for (; i < bytes; ++i) hash_ = (hash_ ^ p[i]) * kPrime;
}

uint64_t FrameSignature::Of(const Camera* camera, const SceneDrawList* scene, const UiDrawList& ui,
                            const std::vector<ParticleBatch::Vertex>* particles) {
  FrameSignature s;
  s.AddValue(OfScene(camera, scene, particles));
  s.AddValue(OfUi(ui));
  return s.value();
}

uint64_t FrameSignature::OfScene(const Camera* camera, const SceneDrawList* scene,
                                 const std::vector<ParticleBatch::Vertex>* particles) {
  FrameSignature s;
  if (camera) {
    s.AddValue(camera->viewMatrix());
    s.AddValue(camera->projectionMatrix());
    s.AddValue(camera->backgroundColor);
  }
  if (scene) {
    for (const SceneDrawList::Item& item : scene->items()) {
      // A hidden item adds nothing, so moving or recolouring it leaves the signature as it was.
      if (!item.visible) continue;
      const void* mesh = item.mesh ? static_cast<const void*>(item.mesh->get()) : nullptr;
      // The mesh counts by its address, not by its vertices.
      s.AddValue(mesh);
      s.AddValue(item.model);
      s.AddValue(item.color);
      s.AddValue(item.shading);
    }
  }
  if (particles) {
    // The count goes in even when it is zero, which keeps an empty list apart from a null one.
    s.AddValue(particles->size());
    if (!particles->empty()) s.Add(particles->data(), particles->size() * sizeof(particles->front()));
  }
  return s.value();
}

uint64_t FrameSignature::OfUi(const UiDrawList& ui) {
  FrameSignature s;
  const auto& vertices = ui.vertices();
  s.AddValue(vertices.size());
  s.AddValue(ui.backdropCount());
  if (!vertices.empty()) s.Add(vertices.data(), vertices.size() * sizeof(vertices.front()));
  return s.value();
}

}  // namespace sky
