#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/render/color.h"
#include "platform/render/mesh_drawer.h"

namespace sky {

class Camera;
class Entity;
class Mesh;
class World;

// What the scene pass draws this frame, gathered from the world without touching GL: every shown
// mesh drawer with its matrix, colour and world box, split into opaque and see-through, and
// ordered for drawing (opaque near to far, so the depth test spares the far pixels; see-through
// far to near, so blending stacks right). Lists keep their storage from frame to frame.
class SceneDrawList {
 public:
  struct Item {
    const std::shared_ptr<const Mesh>* mesh = nullptr;  // the holder's own pointer, valid this frame
    const Entity* owner = nullptr;                      // the object, to follow it from frame to frame
    glm::mat4 model{1.0f};
    Color color{1.0f};
    MeshShading shading = MeshShading::Lit;
    Bounds worldBounds;
    float depth = 0.0f;    // along the camera's forward
    bool visible = false;  // inside the camera's view
  };

  // A drawer is shown when it is enabled on a live object active in the hierarchy, its object has
  // a MeshHolder with a mesh, and its colour is not fully transparent.
  void Collect(const World& world, const Camera& camera);

  const std::vector<Item>& items() const { return items_; }
  // Indices into items(), visible ones only, in drawing order.
  const std::vector<size_t>& opaque() const { return opaque_; }
  const std::vector<size_t>& transparent() const { return transparent_; }
  // The box around every item (shadow casters outside the view included); empty when no items.
  const Bounds& sceneBounds() const { return sceneBounds_; }
  // The box around the visible items.
  const Bounds& visibleBounds() const { return visibleBounds_; }

  // Whether an axis-aligned box reaches into the clip volume of a view-projection matrix.
  static bool Intersects(const glm::mat4& viewProjection, const Bounds& box);

 private:
  std::vector<Item> items_;
  std::vector<size_t> opaque_;
  std::vector<size_t> transparent_;
  Bounds sceneBounds_;
  Bounds visibleBounds_;
};

}  // namespace sky
