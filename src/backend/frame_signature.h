#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backend/particle_batch.h"

namespace sky {

class Camera;
class SceneDrawList;
class UiDrawList;

// A fingerprint of what a frame shows: the view, every drawn mesh with its pose, colour and shading,
// the UI's triangles and the particles. Two frames with the same signature look the same, so the
// windowed loop can tell a still picture from a moving one without comparing pixels.
class FrameSignature {
 public:
  // Mixes raw bytes into the signature.
  void Add(const void* data, size_t bytes);
  template <class T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  uint64_t value() const { return hash_; }

  // The signature of a frame: `camera` and `scene` may be null (no camera: only the UI is drawn).
  static uint64_t Of(const Camera* camera, const SceneDrawList* scene, const UiDrawList& ui,
                     const std::vector<ParticleBatch::Vertex>* particles);
  // Its two halves: the view, the meshes and the particles; and the UI.
  static uint64_t OfScene(const Camera* camera, const SceneDrawList* scene,
                          const std::vector<ParticleBatch::Vertex>* particles);
  static uint64_t OfUi(const UiDrawList& ui);

 private:
  uint64_t hash_ = 1469598103934665603ull;  // FNV-1a offset basis
};

}  // namespace sky
