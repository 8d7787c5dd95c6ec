#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "backend/draw_counts.h"
#include "backend/gl.h"
#include "backend/gl_shader.h"
#include "backend/scene_draw_list.h"
#include "backend/scene_unit.h"

namespace sky {

class Camera;

// The sun's depth map: fitted each frame to the casters near the eye and drawn again only when a
// caster, the sun or the part of the world it covers changed, so a still scene draws it once.
class ShadowPass {
 public:
  static constexpr int kResolution = 1024;
  static constexpr float kDistance = 40.0f;  // world units of the view that get shadows

  ShadowPass() = default;
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;
  ~ShadowPass();

  // False when its program does not build. A map that cannot be drawn into leaves `error` set and
  // returns true: the scene is then drawn without shadows rather than not at all.
  bool Init(const char* header, std::string* error);
  // Init in two halves (see GlShader::Start).
  void Start(const char* header);
  bool Finish(std::string* error);
  bool available() const { return fbo_ != 0; }

  // Fits the map to what the camera sees of `list` and draws `casters` into it when its key
  // changed; leaves the default framebuffer bound with `viewport`.
  void Update(const SceneDrawList& list, const Camera& camera, glm::vec3 lightDirection,
              const std::vector<SceneUnit>& casters, glm::ivec2 viewport, DrawCounts& counts);

  GLuint texture() const { return texture_; }
  const glm::mat4& lightViewProjection() const { return lightViewProjection_; }
  // What the map shows: the same key, the same map.
  uint64_t key() const { return key_; }

 private:
  void Fit(const SceneDrawList& list, const Camera& camera, glm::vec3 lightDirection);
  uint64_t KeyOf(const SceneDrawList& list) const;
  void Render(const std::vector<SceneUnit>& casters, glm::ivec2 viewport, DrawCounts& counts);

  GlShader depth_;
  GLint mvp_ = -1;
  GLuint texture_ = 0, fbo_ = 0;
  glm::mat4 lightViewProjection_{1.0f};
  bool valid_ = false;
  bool complete_ = false;  // the map's framebuffer, as Start found it
  uint64_t key_ = 0;
};

}  // namespace sky
