#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backend/gl.h"
#include "backend/lit_vertex.h"

namespace sky {

class Mesh;

// GPU copies of the scene's meshes, made on first sight and kept while the mesh lives. Meshes are
// shared and never change after they are made, so one upload per mesh is enough; the entry notices
// when a new mesh takes the address of a freed one.
class MeshCache {
 public:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    bool flat = false;  // each triangle has one normal and one colour: LitVertex::FlatFaces
  };

  MeshCache() = default;
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;
  ~MeshCache();

  // The GPU copy of the mesh, or null for a mesh that cannot be drawn (its fault is logged once).
  const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
  // Frees the copies of meshes that no longer exist.
  void PruneExpired();
  size_t size() const { return entries_.size(); }

  // Buffers and vertex layout for vertices in the scene shaders' form (also for merged geometry).
  static GpuMesh Upload(const std::vector<LitVertex>& vertices, const std::vector<uint32_t>& indices);
  static void Free(GpuMesh& gpu);

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    GpuMesh gpu;
    bool drawable = false;
  };
  static Entry Upload(const std::shared_ptr<const Mesh>& mesh);

  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace sky
