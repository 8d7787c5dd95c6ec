/*
 * Merges meshes that hold still into one vertex and index list per ground patch, so many items
 * become few draws. Update, meant to run once per frame, compares each item's hashed state with
 * its owner's last one and sends the item to a patch or to the loose list. Merge, followed by
 * SortRuns, rebuilds a patch only when its content or the view calls for it. batch.changed marks
 * the patches rebuilt in this Update, and ReleaseMerged frees their lists afterwards.
 */
#include "backend/still_batches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/mesh.h"

namespace sky {
namespace {

constexpr uint64_t kPrime = 1099511628211ull;
constexpr uint64_t kBasis = 1469598103934665603ull;

// Takes eight bytes per step and the rest singly: 12 bytes make one word and four single steps.
// The memcpy keeps the read valid for unaligned data.
uint64_t Mix(uint64_t hash, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= bytes; i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    hash = (hash ^ word) * kPrime;
  }
  for (; i < bytes; ++i) hash = (hash ^ p[i]) * kPrime;
  return hash;
}

// Hashes raw bytes, so T must have no padding; 0.0 and -0.0 give different hashes.
template <class T>
uint64_t MixValue(uint64_t hash, const T& value) {
  return Mix(hash, &value, sizeof value);
}

constexpr float kOpaqueAlpha = 0.999f;

}  // namespace

bool StillBatches::IsLarge(const SceneDrawList::Item& item) {
  const glm::vec3 e = item.worldBounds.extents;
  return std::max({e.x, e.y, e.z}) > kLargeObject;
}

// The mesh enters by address, so one edited in place keeps its state, while a colour change counts
// like a movement.
uint64_t StillBatches::StateOf(const SceneDrawList::Item& item) {
  uint64_t h = kBasis;
  const void* mesh = item.mesh ? static_cast<const void*>(item.mesh->get()) : nullptr;
  h = MixValue(h, mesh);
  h = MixValue(h, item.model);
  h = MixValue(h, item.color);
  h = MixValue(h, item.shading);
  return h;
}

bool StillBatches::Mergeable(const SceneDrawList::Item& item) {
  return item.mesh && *item.mesh && item.color.a >= kOpaqueAlpha && !IsLarge(item) && Drawable(*item.mesh);
}

bool StillBatches::Drawable(const std::shared_ptr<const Mesh>& mesh) {
  // A freed mesh's address can be used again by another, so the weak pointer must still lead to
  // this very mesh before the cached answer counts.
  auto it = checked_.find(mesh.get());
  if (it == checked_.end() || it->second.mesh.lock() != mesh)
    it = checked_.insert_or_assign(mesh.get(), Checked{mesh, mesh->Validate().empty()}).first;
  return it->second.drawable;
}

uint64_t StillBatches::PatchKey(const SceneDrawList::Item& item) {
  const glm::vec3 c = item.worldBounds.center;
  // Floor keeps the cells on both sides of zero apart: -0.5 patches gives -1, 0.5 gives 0. The
  // clamp bounds the value before the integer cast. Height is not hashed, so a patch is a column.
  const auto cell = [](float v) {
    return static_cast<int64_t>(std::floor(std::clamp(v / kPatchSize, -1.0e6f, 1.0e6f)));
  };
  uint64_t h = kBasis;
  h = MixValue(h, item.shading);
  h = MixValue(h, cell(c.x));
  h = MixValue(h, cell(c.z));
  return h;
}

void StillBatches::Update(const SceneDrawList& list, const View& view) {
  const glm::vec3 forward = view.forward;
  ++frame_;
  const auto& items = list.items();
  loose_.clear();
  batched_.assign(items.size(), false);
  settled_.assign(items.size(), false);
  std::unordered_map<uint64_t, std::vector<size_t>> members;
  for (size_t i = 0; i < items.size(); ++i) {
    const SceneDrawList::Item& item = items[i];
    const uint64_t state = StateOf(item);
    // An item that changes in frame 10 drops to 0 and settles again in frame 10 + kSettleFrames if
    // nothing else changes.
    auto [entry, first] = tracks_.try_emplace(item.owner);
    Track& track = entry->second;
    // A mesh seen for the first time counts as still (a scene's first frame then costs tens of draws,
    // not hundreds); once it moves it must hold still for kSettleFrames frames to be merged again.
    if (first)
      track.stillFrames = kSettleFrames;
    else
      track.stillFrames = track.seen + 1 == frame_ && track.state == state ? track.stillFrames + 1 : 0;
    track.state = state;
    track.seen = frame_;
    settled_[i] = track.stillFrames >= kSettleFrames;
    if (settled_[i] && Mergeable(item)) {
      members[PatchKey(item)].push_back(i);
      batched_[i] = true;
    } else {
      loose_.push_back(i);
    }
  }
  // An owner absent from one frame is forgotten and, on its return, taken as new and hence still.
  std::erase_if(tracks_, [this](const auto& entry) { return entry.second.seen != frame_; });
  if (frame_ % 300 == 0)
    std::erase_if(checked_, [](const auto& entry) { return entry.second.mesh.expired(); });
  std::erase_if(batches_, [&members](const auto& entry) { return !members.contains(entry.first); });
  for (auto& [key, indices] : members) {
    uint64_t content = MixValue(kBasis, indices.size());
    for (size_t i : indices) content = MixValue(content, StateOf(items[i]));
    Batch& batch = batches_[key];
    // batch.forward dates from the last merge, so small turns add up until they pass
    // kResortDegrees. The cosine test expects unit vectors.
    const bool turned = glm::dot(batch.forward, forward) < std::cos(glm::radians(kResortDegrees));
    // In an orthographic view the split into seen and unseen triangles holds for one direction
    // only, so the slightest turn rebuilds it.
    const bool runsOff =
        batch.orthographic != view.orthographic || (view.orthographic && batch.forward != forward);
    batch.changed = batch.members == 0 || batch.content != content || turned || runsOff;
    if (!batch.changed) continue;
    batch.content = content;
    Merge(batch, list, indices, view);
  }
}

void StillBatches::Merge(Batch& batch, const SceneDrawList& list, std::vector<size_t>& members,
                         const View& view) {
  const glm::vec3 forward = view.forward;
  const auto& items = list.items();
  // Nearest first, so the depth test can reject what lies behind. The list must not be empty, as
  // front() is read below.
  std::stable_sort(members.begin(), members.end(), [&items, forward](size_t a, size_t b) {
    return glm::dot(items[a].worldBounds.center, forward) < glm::dot(items[b].worldBounds.center, forward);
  });
  batch.forward = forward;
  batch.vertices.clear();
  batch.indices.clear();
  batch.meshes.clear();
  batch.members = members.size();
  batch.shading = items[members.front()].shading;
  batch.bounds = items[members.front()].worldBounds;
  for (size_t i : members) {
    const SceneDrawList::Item& item = items[i];
    const Mesh& mesh = **item.mesh;
    batch.meshes.push_back(*item.mesh);
    batch.bounds.Encapsulate(item.worldBounds);
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    // A mirrored object turns its triangles' winding around: merged, they are wound back.
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
    // Shifts the mesh's indices past the vertices already merged: with 24 in place, its index 3
    // becomes 27.
    const auto base = static_cast<uint32_t>(batch.vertices.size());
    for (LitVertex v : LitVertex::Of(mesh)) {
      v.position = glm::vec3(item.model * glm::vec4(v.position, 1.0f));
      const glm::vec3 n = normalMatrix * v.normal;
      const float length = glm::length(n);
      v.normal = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
      v.color *= item.color;
      batch.vertices.push_back(v);
    }
    // Rounds down to whole triangles and walks from the last to the first: 8 indices give 3 to 5,
    // then 0 to 2.
    for (size_t t = mesh.indices.size() / 3 * 3; t >= 3; t -= 3) {
      const uint32_t a = mesh.indices[t - 3], b = mesh.indices[t - 2], c = mesh.indices[t - 1];
      batch.indices.insert(batch.indices.end(),
                           {base + a, mirrored ? base + c : base + b, mirrored ? base + b : base + c});
    }
  }
  SortRuns(batch, view);
}

// The member count, content and forward survive, so Update finds the batch unchanged and does not
// merge it again. Swapping with an empty vector gives up the memory, which clear() would keep.
void StillBatches::ReleaseMerged(uint64_t key) {
  auto it = batches_.find(key);
  if (it == batches_.end()) return;
  std::vector<LitVertex>().swap(it->second.vertices);
  std::vector<uint32_t>().swap(it->second.indices);
}

void StillBatches::SortRuns(Batch& batch, const View& view) {
  batch.orthographic = view.orthographic;
  batch.seenEnd = batch.indices.size();
  if (!view.orthographic) return;
  // A face seen edge on counts as seen: the GL's own culling decides those. (The shadow map gets
  // every triangle: a face turned from the sun still shapes the map along an outline.)
  constexpr float kEdgeOn = 1e-3f;
  std::vector<uint32_t> seen, unseen;
  seen.reserve(batch.indices.size());
  for (size_t t = 0; t + 2 < batch.indices.size(); t += 3) {
    const uint32_t* tri = &batch.indices[t];
    const glm::vec3 p = batch.vertices[tri[0]].position;
    const glm::vec3 n = glm::cross(batch.vertices[tri[1]].position - p, batch.vertices[tri[2]].position - p);
    // Tests the cosine between normal and view: -0.5 and 0.0005 count as seen, 0.2 does not. A
    // triangle without area compares 0 < 0 and lands in unseen.
    const bool faces = glm::dot(n, view.forward) < kEdgeOn * glm::length(n) * glm::length(view.forward);
    std::vector<uint32_t>& run = faces ? seen : unseen;
    run.insert(run.end(), tri, tri + 3);
  }
  batch.seenEnd = seen.size();
  // Seen triangles fill the indices before seenEnd and the others follow: a lone box viewed at a
  // slant has 18 of its 36 in front.
  batch.indices = std::move(seen);
  batch.indices.insert(batch.indices.end(), unseen.begin(), unseen.end());
}

}  // namespace sky
