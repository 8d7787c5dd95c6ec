#include "platform/math/motion.h"

#include <algorithm>
#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/geometric.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

namespace sky {

namespace {

// The spring's smoothing time never reaches zero, where the step would divide by it.
constexpr float kMinSmoothTime = 0.0001f;

// Polynomial stand-in for exp(-x) of the critically damped step: cheap and close for the small
// x of a frame (0.1 % for x = 0.1).
float DampFactor(float omega, float deltaTime) {
  const float x = omega * deltaTime;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // -1e-6 + 360 rounds to 360 in float.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::vec3 StepToward(glm::vec3 current, glm::vec3 target, float maxStep) {
  const glm::vec3 v = target - current;
  const float squared = glm::dot(v, v);
  if (squared == 0.0f || (maxStep >= 0.0f && squared <= maxStep * maxStep)) return target;
  const float distance = std::sqrt(squared);
  return current + v / distance * maxStep;
}

float StepToward(float current, float target, float maxStep) {
  const float v = target - current;
  if (v == 0.0f || (maxStep >= 0.0f && std::fabs(v) <= maxStep)) return target;
  return current + (v > 0.0f ? maxStep : -maxStep);
}

float SpringToward(float current, float target, float& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  deltaTime = std::max(0.0f, deltaTime);
  const float omega = 2.0f / smoothTime;
  const float damp = DampFactor(omega, deltaTime);

  // A goal further away than maxSpeed * smoothTime is pulled in, which caps the speed.
  const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float nearTarget = current - change;

  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * damp;
  float output = nearTarget + (change + temp) * damp;

  // A step that would pass the goal stops on it.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

glm::vec2 SpringToward(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime,
                       float deltaTime, float maxSpeed) {
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  deltaTime = std::max(0.0f, deltaTime);
  const float omega = 2.0f / smoothTime;
  const float damp = DampFactor(omega, deltaTime);

  const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  glm::vec2 change = current - target;
  const float squared = glm::dot(change, change);
  if (squared > maxChange * maxChange) change = change / std::sqrt(squared) * maxChange;
  const glm::vec2 nearTarget = current - change;

  const glm::vec2 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * damp;
  glm::vec2 output = nearTarget + (change + temp) * damp;

  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = glm::vec2(0.0f);
  }
  return output;
}

float Clamp(float value, float lo, float hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

int Clamp(int value, int lo, int hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

float ClampToUnit(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, ClampToUnit(t));
}

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) {
  return LerpUnclamped(a, b, ClampToUnit(t));
}

float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

glm::vec3 LerpUnclamped(glm::vec3 a, glm::vec3 b, float t) {
  return a + (b - a) * t;
}

float FractionBetween(float a, float b, float value) {
  if (a == b) return 0.0f;
  return ClampToUnit((value - a) / (b - a));
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float wrapped = t - std::floor(t / length) * length;
  // Rounding can leave t == length (e.g. a tiny negative t); that is the start of the next lap.
  return wrapped >= length ? 0.0f : Clamp(wrapped, 0.0f, length);
}

glm::quat Euler(float x, float y, float z) {
  const glm::quat qx = glm::angleAxis(x * kDegToRad, glm::vec3(1.0f, 0.0f, 0.0f));
  const glm::quat qy = glm::angleAxis(y * kDegToRad, glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat qz = glm::angleAxis(z * kDegToRad, glm::vec3(0.0f, 0.0f, 1.0f));
  return qy * qx * qz;
}

glm::quat Euler(glm::vec3 degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
  // The matrix of rotY * rotX * rotZ is glm's Y-X-Z Euler matrix.
  float y = 0.0f;
  float x = 0.0f;
  float z = 0.0f;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
  return glm::vec3(WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg));
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  const float forwardLength = glm::length(forward);
  if (!(forwardLength > 0.0f) || !std::isfinite(forwardLength)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = forward / forwardLength;
  const float upLength = glm::length(up);
  const glm::vec3 side = upLength > 0.0f ? glm::cross(up / upLength, f) : glm::vec3(0.0f);
  const float sideLength = glm::length(side);
  if (!(sideLength > 1e-4f)) return glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), f);
  // Columns are where local +X, +Y and +Z go.
  glm::mat3 axes;
  axes[0] = side / sideLength;
  axes[1] = glm::cross(f, axes[0]);
  axes[2] = f;
  return glm::normalize(glm::quat_cast(axes));
}

}  // namespace sky
