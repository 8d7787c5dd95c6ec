/*
 * Turns the object's pose and the lens settings into matrices, rays and point conversions that
 * have to agree with one another. frame() supplies the eye and its axes, halfExtents() the half
 * size of the view; rays and point conversions combine the two. Each call works from the current
 * transform and settings, so changes show at the next call.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"

namespace sky {
namespace {

constexpr float kTiny = 1e-6f;

// Keeps a divisor away from zero without changing its sign.
float AwayFromZero(float value) {
  if (std::fabs(value) >= kTiny) return value;
  return value < 0.0f ? -kTiny : kTiny;
}

}  // namespace

float Camera::aspect() const {
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  const glm::vec2 size = screenSize();
  return size.x / size.y;
}

void Camera::SetAspect(float aspect) {
  // A non-positive (or NaN) aspect would make the view degenerate: keep following the screen.
  aspectOverride_ = aspect > 0.0f ? aspect : 0.0f;
}

glm::vec2 Camera::screenSize() const {
  const glm::vec2 size = world().screenSize();
  // aspect() and the pixel conversions divide by this size, so a screen reported as zero counts as
  // one pixel.
  return glm::vec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f));
}

Camera::Frame Camera::frame() const {
  const glm::quat rotation = transform().rotation();
  const glm::vec3 forward = glm::normalize(rotation * glm::vec3(0, 0, 1));
  const glm::vec3 up = glm::normalize(rotation * glm::vec3(0, 1, 0));
  // Without rotation the cross product is (0,0,1) x (0,1,0) = (-1,0,0); swapping its operands
  // would mirror the view left to right.
  return Frame{transform().position() + viewOffset, glm::cross(forward, up), up, forward};
}

glm::vec2 Camera::halfExtents() const {
  // A 60 degree field gives tan(30 degrees) = 0.577 at depth 1. projectionMatrix() clamps the
  // angle to the same limits; if the two differed, rays would miss what is drawn under the pixel.
  const float halfHeight =
      orthographic ? orthographicSize : std::tan(std::clamp(fieldOfView, 0.001f, 179.0f) * kDegToRad * 0.5f);
  return glm::vec2(halfHeight * aspect(), halfHeight);
}

glm::mat4 Camera::viewMatrix() const {
  const Frame f = frame();
  // Rows of the eye basis: screen right, screen up, and back toward the viewer.
  glm::mat4 view(1.0f);
  const glm::vec3 back = -f.forward;
  for (int column = 0; column < 3; ++column) {
    view[column][0] = f.right[column];
    view[column][1] = f.up[column];
    view[column][2] = back[column];
  }
  // Column 3 undoes the eye's position: seen from (0,0,-10) without rotation, the world origin
  // gets eye z = -10, ten units ahead.
  view[3][0] = -glm::dot(f.right, f.position);
  view[3][1] = -glm::dot(f.up, f.position);
  view[3][2] = -glm::dot(back, f.position);
  return view;
}

glm::mat4 Camera::projectionMatrix() const {
  const float nearPlane = std::max(nearClip, kTiny);
  const float farPlane = std::max(farClip, nearPlane + kTiny);
  if (orthographic) {
    const glm::vec2 half = halfExtents();
    return glm::orthoRH_NO(-half.x, half.x, -half.y, half.y, nearPlane, farPlane);
  }
  return glm::perspectiveRH_NO(std::clamp(fieldOfView, 0.001f, 179.0f) * kDegToRad, aspect(), nearPlane,
                               farPlane);
}

Ray Camera::RayThroughScreenPoint(glm::vec2 screenPoint) const {
  const Frame f = frame();
  const glm::vec2 ndc = screenPoint / screenSize() * 2.0f - 1.0f;
  const glm::vec2 half = halfExtents();
  const glm::vec2 side = ndc * half;
  if (orthographic) {
    const glm::vec3 origin = f.position + f.right * side.x + f.up * side.y + f.forward * nearClip;
    return Ray(origin, f.forward);
  }
  // Unit depth along forward, so the near-plane point is nearClip times it.
  const glm::vec3 through = f.forward + f.right * side.x + f.up * side.y;
  // Off the screen's centre, through is longer than one, which puts the origin on the flat near
  // plane and not on a sphere around the eye.
  return Ray(f.position + through * nearClip, through);
}

glm::vec3 Camera::ScreenPointOf(glm::vec3 worldPoint) const {
  const Frame f = frame();
  const glm::vec3 d = worldPoint - f.position;
  const glm::vec3 local(glm::dot(d, f.right), glm::dot(d, f.up), glm::dot(d, f.forward));
  const glm::vec2 half = halfExtents();
  glm::vec2 ndc(local.x, local.y);
  // With a 90 degree field on a 100 x 100 screen, a point 2 to the right at depth 4 gives 2 / 4 =
  // 0.5, so pixel x = 75. Only the divisor is kept off zero; the depth returned is the true one.
  if (!orthographic) ndc /= AwayFromZero(local.z);
  ndc /= glm::vec2(AwayFromZero(half.x), AwayFromZero(half.y));
  const glm::vec2 pixels = (ndc + 1.0f) * 0.5f * screenSize();
  return glm::vec3(pixels, local.z);
}

glm::vec3 Camera::WorldPointAt(glm::vec3 screenPoint) const {
  const Frame f = frame();
  const glm::vec2 ndc = glm::vec2(screenPoint) / screenSize() * 2.0f - 1.0f;
  glm::vec2 side = ndc * halfExtents();
  // Perspective extents hold at depth 1 and grow with depth, so at depth 0 each pixel gives the
  // eye's own position.
  if (!orthographic) side *= screenPoint.z;
  return f.position + f.right * side.x + f.up * side.y + f.forward * screenPoint.z;
}

Camera* Camera::Main(const World& world) {
  // Drawn and ray-cast every frame: look the camera up without building a list.
  if (Camera* tagged = world.FindFirstWhere<Camera>(
          [](const Camera& c) { return c.isRunning() && c.entity().HasTag("SceneCamera"); }))
    return tagged;
  return world.FindFirstWhere<Camera>([](const Camera& c) { return c.isRunning(); });
}

}  // namespace sky
