#include "backend/mesh_cache.h"

#include <glm/geometric.hpp>
#include <vector>

#include "backend/gl_shader.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"

namespace sky {
namespace {

// Interleaved: position, normal, colour.
struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 color;
};

// A mesh without normals is shaded with the area-weighted normals of its triangles.
std::vector<glm::vec3> NormalsOf(const Mesh& mesh) {
  if (!mesh.normals.empty()) return mesh.normals;
  std::vector<glm::vec3> normals(mesh.positions.size(), glm::vec3(0.0f));
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    const glm::vec3 n =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (glm::vec3& n : normals) {
    const float length = glm::length(n);
    n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  return normals;
}

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) Free(entry);
}

const MeshCache::GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh) return nullptr;
  auto it = entries_.find(mesh.get());
  if (it != entries_.end() && it->second.mesh.lock() != mesh) {
    Free(it->second);
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) it = entries_.emplace(mesh.get(), Upload(mesh)).first;
  return it->second.drawable ? &it->second.gpu : nullptr;
}

MeshCache::Entry MeshCache::Upload(const std::shared_ptr<const Mesh>& mesh) {
  Entry entry;
  entry.mesh = mesh;
  const std::string fault = mesh->Validate();
  if (!fault.empty()) {
    Log::Error("A mesh cannot be drawn: " + fault);
    return entry;
  }
  if (mesh->indices.empty()) return entry;
  const std::vector<glm::vec3> normals = NormalsOf(*mesh);
  std::vector<Vertex> vertices(mesh->positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = mesh->positions[i];
    vertices[i].normal = normals[i];
    vertices[i].color = mesh->colors.empty() ? glm::vec4(1.0f) : mesh->colors[i];
  }
  GpuMesh& gpu = entry.gpu;
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &gpu.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(GlShader::kPosition);
  glVertexAttribPointer(GlShader::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(GlShader::kNormal);
  glVertexAttribPointer(GlShader::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(GlShader::kColor);
  glVertexAttribPointer(GlShader::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
  entry.drawable = true;
  return entry;
}

void MeshCache::Free(Entry& entry) {
  GpuMesh& gpu = entry.gpu;
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
  if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
  gpu = GpuMesh{};
  entry.drawable = false;
}

void MeshCache::PruneExpired() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sky
