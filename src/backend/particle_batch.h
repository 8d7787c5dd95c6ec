#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace sky {

class World;

// The live particles of every shown ParticleEffect as quads that face the camera, two triangles a
// particle, ready for one draw call. `corner` runs -1..1 across the quad so the fragment shader can
// round it into a soft dot.
class ParticleBatch {
 public:
  struct Vertex {
    glm::vec3 position;
    glm::vec4 color;
    glm::vec2 corner;
  };
  static constexpr int kVerticesPerParticle = 6;

  // cameraRight and cameraUp: unit vectors of the screen's right and up in world space.
  void Build(const World& world, glm::vec3 cameraRight, glm::vec3 cameraUp);
  const std::vector<Vertex>& vertices() const { return vertices_; }

 private:
  std::vector<Vertex> vertices_;
};

}  // namespace sky
