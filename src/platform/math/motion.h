#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>

// Scalar, vector and rotation helpers with the game's motion rules.
//
// Axes: the world is right-handed with +Y up. An object's forward is its local +Z, its up is its
// local +Y, and its local +X is up x forward, so every rotation here is a proper one:
//   forward = rotation * (0, 0, 1), up = rotation * (0, 1, 0), side = rotation * (1, 0, 0).
// Looking along an object's forward, its local +X lies on the left: a camera's screen right is
// forward x up.
// Angles are in degrees; a positive angle turns counter-clockwise about its axis seen from the
// axis's tip (a yaw of +90 turns +Z toward +X; a pitch of +90 turns +Z toward -Y).
namespace sky {

// pi / 180 as the game's 32-bit constant.
inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;

// Moves `current` by at most `maxStep` toward `target` and never past it. Lands on `target` exactly
// when it is already there or within a non-negative step; a negative step moves away from it.
glm::vec3 StepToward(glm::vec3 current, glm::vec3 target, float maxStep);
float StepToward(float current, float target, float maxStep);

// One step of a critically damped spring toward `target`: covers most of the distance in about
// `smoothTime` seconds, never faster than `maxSpeed`, never past the target. Reads and updates
// `velocity`; a `deltaTime` of 0 (or less) leaves the value where it is.
float SpringToward(float current, float target, float& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = std::numeric_limits<float>::infinity());
glm::vec2 SpringToward(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime,
                       float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

// `value` held in [lo, hi]; NaN passes through.
float Clamp(float value, float lo, float hi);
int Clamp(int value, int lo, int hi);
float ClampToUnit(float value);

// a + (b - a) * t with t held in [0, 1]; the Unclamped forms take any t.
float Lerp(float a, float b, float t);
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t);
float LerpUnclamped(float a, float b, float t);
glm::vec3 LerpUnclamped(glm::vec3 a, glm::vec3 b, float t);

// Where `value` lies between a and b, held in [0, 1]; 0 when a == b.
float FractionBetween(float a, float b, float value);

// `t` wrapped into [0, length); 0 for a length that is not positive.
float Repeat(float t, float length);

// Rotation from Euler angles in degrees, applied about the world axes Z first, then X, then Y:
// Euler(x, y, z) = rotY(y) * rotX(x) * rotZ(z).
glm::quat Euler(float x, float y, float z);
glm::quat Euler(glm::vec3 degrees);
// The Euler angles of a rotation, each in [0, 360), such that Euler(EulerAngles(q)) turns as q does.
glm::vec3 EulerAngles(const glm::quat& rotation);

// The rotation whose forward is `forward` and whose up is as close to `up` as it can be. When the
// two are parallel it is the shortest turn from +Z to `forward`; a zero `forward` gives identity.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0.0f, 1.0f, 0.0f));

}  // namespace sky
