#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/math/ray.h"
#include "platform/render/color.h"

namespace sky {

class World;

// A view of the scene from its object's world pose, over the whole screen. The camera looks along
// its transform's forward (local +Z) with its local +Y up. The world is right-handed, so the
// screen's right is forward x up, which is the camera's local -X.
//
// Screen points are pixels of World::screenSize() with the origin at the bottom left; a screen
// depth is the distance along the camera's forward. RayThroughScreenPoint, ScreenPointOf,
// WorldPointAt and the two matrices describe the same projection.
class Camera : public ComponentOf<Camera> {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;      // perspective: vertical angle of view, degrees
  float orthographicSize = 5.0f;  // orthographic: half the view's height, world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color backgroundColor{0.55f, 0.75f, 0.92f, 1.0f};
  // Moves the viewpoint without moving the object (a brief shake): the view, its rays and its
  // projections see it, while whatever steers the camera's transform keeps its own positions.
  glm::vec3 viewOffset{0.0f};

  // Width / height: the screen's unless set here.
  float aspect() const;
  void SetAspect(float aspect);

  // World to eye space (the eye looks down its -Z, as the backend expects); position and rotation
  // only, the object's scale plays no part.
  glm::mat4 viewMatrix() const;
  // Eye to clip space with depth -1 at the near plane and +1 at the far plane.
  glm::mat4 projectionMatrix() const;

  // The ray from the near plane through a screen point: from the eye's direction in perspective,
  // along forward in orthographic view.
  Ray RayThroughScreenPoint(glm::vec2 screenPoint) const;
  // (pixel x, pixel y, depth along forward). A point behind a perspective camera has a negative
  // depth and lands mirrored through the eye.
  glm::vec3 ScreenPointOf(glm::vec3 worldPoint) const;
  // The world point at a screen point (x, y) and depth z: the inverse of ScreenPointOf.
  glm::vec3 WorldPointAt(glm::vec3 screenPoint) const;

  // The scene's main camera: the first active, enabled camera on an object tagged "SceneCamera",
  // else the first active, enabled camera, else null.
  static Camera* Main(const World& world);

 private:
  struct Frame {
    glm::vec3 position, right, up, forward;
  };
  Frame frame() const;
  glm::vec2 screenSize() const;
  // Half the view's width and height at depth 1 (perspective) or at any depth (orthographic).
  glm::vec2 halfExtents() const;

  float aspectOverride_ = 0.0f;  // 0: follow the screen
};

}  // namespace sky
