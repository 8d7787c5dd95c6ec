/*
 * Keeps one entry per mesh address, holding the GL objects and a weak reference that tells whether
 * the address still belongs to the same mesh. Get uploads on a miss and replaces a stale entry,
 * while PruneExpired drops entries whose mesh is gone. Uploading and freeing call GL directly, so
 * a context must be current, also when the cache is destroyed.
 */
#include "backend/mesh_cache.h"

#include "backend/gl_shader.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"

namespace sky {

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) Free(entry.gpu);
}

// The returned pointer survives later insertions, since unordered_map does not move its elements,
// but not the removal of its entry by PruneExpired or by a later Get.
const MeshCache::GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh) return nullptr;
  auto it = entries_.find(mesh.get());
  // An expired reference locks to null, which never equals the mesh asked for. The old entry has
  // to go first, because emplace leaves an existing key as it is.
  if (it != entries_.end() && it->second.mesh.lock() != mesh) {
    Free(it->second.gpu);
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) it = entries_.emplace(mesh.get(), Upload(mesh)).first;
  return it->second.drawable ? &it->second.gpu : nullptr;
}

// An entry that is not drawable is cached too, so a faulty mesh is validated and logged once and
// not on each Get. A mesh with no indices ends up the same way, without a log line.
MeshCache::Entry MeshCache::Upload(const std::shared_ptr<const Mesh>& mesh) {
  Entry entry;
  entry.mesh = mesh;
  const std::string fault = mesh->Validate();
  if (!fault.empty()) {
    Log::Error("A mesh cannot be drawn: " + fault);
    return entry;
  }
  if (mesh->indices.empty()) return entry;
  entry.gpu = Upload(LitVertex::Of(*mesh), mesh->indices);
  entry.drawable = true;
  return entry;
}

MeshCache::GpuMesh MeshCache::Upload(const std::vector<LitVertex>& vertices,
                                     const std::vector<uint32_t>& indices) {
  GpuMesh gpu;
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LitVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &gpu.indexBuffer);
  // The vertex array records this binding, so it must be bound by now and stay bound until the
  // layout is set.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(LitVertex);
  glEnableVertexAttribArray(GlShader::kPosition);
  glVertexAttribPointer(GlShader::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(LitVertex, position)));
  glEnableVertexAttribArray(GlShader::kNormal);
  glVertexAttribPointer(GlShader::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(LitVertex, normal)));
  glEnableVertexAttribArray(GlShader::kColor);
  glVertexAttribPointer(GlShader::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(LitVertex, color)));
  // Unbound so that a later index buffer binding does not change this vertex array.
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(indices.size());
  gpu.flat = LitVertex::FlatFaces(vertices, indices);
  return gpu;
}

void MeshCache::Free(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
  if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
  // Zeroed names make a second Free of the same object do nothing; other copies of the struct keep
  // the deleted names.
  gpu = GpuMesh{};
}

void MeshCache::PruneExpired() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      // The GL objects are freed before the erase, as Entry has no destructor that would do it.
      Free(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sky
