#pragma once

#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <string>

#include "backend/gl_shader.h"
#include "backend/mesh_cache.h"
#include "backend/particle_batch.h"
#include "backend/scene_draw_list.h"
#include "platform/render/color.h"

namespace sky {

class Camera;
class World;

// The 3D part of a frame through the main camera: the shadow map (one depth pass from the sun), the
// lit meshes (sun with shadows, ambient from the sky above and the ground below, a touch of haze
// with distance), a sky gradient from the camera's background colour, then the particles. Software
// GL pays for every pixel it shades, so the opaque meshes go first and whatever lies behind them
// (the sky, the backdrop canvases) is drawn on the far plane only where they left it uncovered.
class SceneRenderer {
 public:
  static constexpr int kShadowResolution = 1024;
  static constexpr float kShadowDistance = 40.0f;  // world units of the view that get shadows
  static constexpr float kLargeObject = 20.0f;     // half size from which a thing only receives

  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  bool Init(const char* shaderHeader, std::string* error);

  // Gathers the frame's meshes and renders the shadow map; leaves the default framebuffer bound.
  void Prepare(const World& world, const Camera& camera, glm::ivec2 viewport);
  // The opaque meshes, near to far, writing depth.
  void DrawOpaque(const Camera& camera);
  // The sky on the far plane: only the pixels no opaque mesh covers (depth tested, not written).
  void DrawSky(const Camera& camera, glm::ivec2 viewport);
  // The see-through meshes, far to near, blended over what is drawn.
  void DrawTransparent(const Camera& camera);
  void DrawParticles(const Camera& camera);

  const SceneDrawList& drawList() const { return drawList_; }
  // The particles of the last Prepare.
  const ParticleBatch& particles() const { return particleBatch_; }

 private:
  struct LitUniforms {
    GLint model, viewProjection, normalMatrix, lightViewProjection, color, lightDirection, lightColor,
        ambient, ground, shadowMap, shadowOn, eye, fogColor, fog, shading;
  };
  bool InitShadowMap(std::string* error);
  // Things this big (the ground, a skyline) receive shadows but cast none.
  static bool IsLarge(const SceneDrawList::Item& item);
  void FitShadow(const Camera& camera);
  void RenderShadowMap();
  void UseLit(const Camera& camera);
  void DrawItem(const SceneDrawList::Item& item);

  GlShader lit_, depth_, sky_, particles_;
  LitUniforms litU_{};
  GLint depthMvp_ = -1, skyTop_ = -1, skyBottom_ = -1, particleViewProjection_ = -1;
  GLuint emptyVao_ = 0;
  GLuint shadowTexture_ = 0, shadowFbo_ = 0;
  GLuint particleVao_ = 0, particleBuffer_ = 0;
  size_t particleCapacity_ = 0;

  MeshCache meshes_;
  SceneDrawList drawList_;
  ParticleBatch particleBatch_;
  glm::mat4 lightViewProjection_{1.0f};
  glm::vec3 lightDirection_{0.0f, -1.0f, 0.0f};
  Color lightColor_{1.0f};
  Color ambient_{0.4f, 0.4f, 0.45f, 1.0f};
  bool shadows_ = false;
  glm::ivec2 viewport_{1, 1};
  int64_t frames_ = 0;
};

}  // namespace sky
