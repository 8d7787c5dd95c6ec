#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backend/lit_vertex.h"
#include "backend/scene_draw_list.h"
#include "platform/math/bounds.h"
#include "platform/render/mesh_drawer.h"

namespace sky {

class Entity;
class Mesh;

// Merges the scene's still geometry into a few large meshes, without touching GL. Software GL pays
// for every draw call and a phone's driver too, and a full city is hundreds of small meshes that
// never move: a city then costs tens of draws, not hundreds.
//
// Each object that shows a mesh is followed from frame to frame. It counts as still when it first
// shows, and again once its mesh, pose, colour and shading have stayed the same for kSettleFrames
// frames after a change; a still one joins the batch of its
// shading and its patch of ground (kPatchSize world units square), carried into world space with its
// colour baked into the vertices. When a member moves, changes or goes, its batch is merged again
// without it (it is drawn on its own while it moves); other batches stay as they are. See-through
// meshes (drawn in depth order) and large ones (the ground, the sea: one draw each anyway) are
// never merged.
class StillBatches {
 public:
  // Two thirds of a second at 60 frames: a lit cell's pulse, which moves twice a second while
  // nobody plays, stays on its own instead of leaving and joining its batch at each step.
  static constexpr int kSettleFrames = 40;
  static constexpr float kPatchSize = 4.0f;
  static constexpr float kLargeObject = 20.0f;  // half size from which an item stays on its own
  static constexpr float kResortDegrees = 10.0f;

  struct Batch {
    MeshShading shading = MeshShading::Lit;
    Bounds bounds;                    // world box of the members
    uint64_t content = 0;             // what the members are and where they stand
    bool changed = true;              // merged again since the last Update
    glm::vec3 forward{0.0f};          // the view direction the members are ordered for
    std::vector<LitVertex> vertices;  // world space, the members' colours applied
    // Under an orthographic eye the triangles facing it come first, those turned away after them:
    // the eye's passes draw only the first ones (the depth test would leave the picture as it is
    // with every triangle), the shadow map all of them.
    std::vector<uint32_t> indices;
    size_t seenEnd = 0;                               // the eye's triangles are the indices before it
    bool orthographic = false;                        // the view they were sorted for
    std::vector<std::shared_ptr<const Mesh>> meshes;  // kept alive: their addresses are in `content`
    size_t members = 0;
  };
  // What the triangles are sorted for: the eye's direction, and whether it looks along it everywhere
  // (an orthographic view; in a perspective one a triangle may face the eye from any side).
  struct View {
    glm::vec3 forward{0.0f, 0.0f, -1.0f};
    bool orthographic = false;
  };

  // Follows this frame's items and brings the batches up to date. Afterwards every item is either
  // in a batch or loose (see loose()). Inside a batch the members go near to far along the view's
  // `forward`, and each member's triangles last to first (a mesh's details, such as windows and
  // turf, are laid over its body after it): the depth test then spares the pixels they hide. A batch
  // is put in order again when the view turns by more than kResortDegrees, and an orthographic one
  // when it turns at all.
  void Update(const SceneDrawList& list, const View& view);

  // Batches by key; Update marks the ones merged anew as changed, and drops empty ones.
  const std::unordered_map<uint64_t, Batch>& batches() const { return batches_; }
  // Indices into the list's items that are drawn on their own this frame.
  // The GPU holds the merged geometry of the batch `key` now: the copy here goes (a full city's
  // batches hold ten megabytes). A batch that changes is merged whole again, so nothing reads it later.
  void ReleaseMerged(uint64_t key);
  const std::vector<size_t>& loose() const { return loose_; }
  // Whether item i of the last Update went into a batch.
  bool Batched(size_t item) const { return item < batched_.size() && batched_[item]; }
  // Whether item i of the last Update has stayed the same for kSettleFrames frames (batched or not).
  bool Settled(size_t item) const { return item < settled_.size() && settled_[item]; }

  static bool IsLarge(const SceneDrawList::Item& item);
  // What an item shows: its mesh, pose, colour and shading.
  static uint64_t StateOf(const SceneDrawList::Item& item);

 private:
  struct Track {
    uint64_t state = 0;
    int stillFrames = 0;
    uint64_t seen = 0;
  };
  bool Mergeable(const SceneDrawList::Item& item);
  // Whether the mesh can be drawn at all (checked once per mesh): one that cannot stays on its own,
  // where the draw reports it.
  bool Drawable(const std::shared_ptr<const Mesh>& mesh);
  static uint64_t PatchKey(const SceneDrawList::Item& item);
  static void Merge(Batch& batch, const SceneDrawList& list, std::vector<size_t>& members, const View& view);
  // Puts the triangles the eye sees first, under an orthographic view.
  static void SortRuns(Batch& batch, const View& view);

  struct Checked {
    std::weak_ptr<const Mesh> mesh;
    bool drawable = false;
  };
  std::unordered_map<const Entity*, Track> tracks_;
  std::unordered_map<const Mesh*, Checked> checked_;
  std::unordered_map<uint64_t, Batch> batches_;
  std::vector<size_t> loose_;
  std::vector<bool> batched_;
  std::vector<bool> settled_;
  uint64_t frame_ = 0;
};

}  // namespace sky
