#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/draw_counts.h"
#include "backend/gl.h"
#include "backend/gl_shader.h"
#include "backend/lit_programs.h"
#include "backend/mesh_cache.h"
#include "backend/particle_batch.h"
#include "backend/receiver_painter.h"
#include "backend/scene_draw_list.h"
#include "backend/scene_unit.h"
#include "backend/shadow_pass.h"
#include "backend/still_batches.h"
#include "backend/still_layer.h"
#include "platform/render/color.h"

namespace sky {

class Camera;
class World;

// The 3D part of a frame through the main camera: the shadow map (one depth pass from the sun), the
// lit meshes (sun with shadows, ambient from the sky above and the ground below, a touch of haze
// with distance), a sky gradient from the camera's background colour, then the particles.
//
// Software GL pays for every pixel it shades and for every draw call, and a phone's GPU is limited
// the same way, so:
// - the still geometry is merged into a few batches (StillBatches): a full city is tens of draws;
// - the shadow map is drawn again only when a caster, the light or the part of the world it covers
//   changes: a still scene draws it once;
// - each shading (lit, unlit, water) has its own program, so no pixel runs another one's code, and a
//   large receiver in a perspective view is drawn in parts so that only where a shadow may fall
//   does it look one up, and only where the haze begins does it work out the haze;
// - the opaque meshes go near to far, the large ones (the ground, the sea) after all the rest, so the
//   depth test spares what lies under them; whatever lies behind (the sky, the backdrop canvases) is
//   drawn on the far plane only where they left it uncovered.
class SceneRenderer {
 public:
  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  bool Init(const char* shaderHeader, std::string* error);
  // Init in two halves (see GlShader::Start); with `allPrograms` every program of the meshes is
  // started at once instead of when first drawn with.
  void Start(const char* shaderHeader, bool allPrograms);
  bool Finish(std::string* error);

  // Gathers the frame's meshes and renders the shadow map when it changed; leaves the default
  // framebuffer bound.
  void Prepare(const World& world, const Camera& camera, glm::ivec2 viewport);
  // The opaque meshes, writing depth, and with `sky` the sky behind them; true when the sky was
  // drawn too (else DrawSky is still to come). While the view and the still meshes stay as they
  // were, what they show is kept in a layer of its own (colour and depth) from the frame after they
  // settled: a frame then copies that layer and draws only what moves over it. `depthReadAfter`
  // says whether anything outside the scene (the backdrop behind it) is drawn against its depth
  // afterwards; when nothing is, only the layer's colour is copied.
  bool DrawOpaque(const Camera& camera, bool sky, bool depthReadAfter);
  // The sky on the far plane: only the pixels no opaque mesh covers (depth tested, not written).
  void DrawSky(const Camera& camera, glm::ivec2 viewport);
  // The see-through meshes, far to near, blended over what is drawn.
  void DrawTransparent(const Camera& camera);
  void DrawParticles(const Camera& camera);

  const SceneDrawList& drawList() const { return drawList_; }
  // The particles of the last Prepare.
  const ParticleBatch& particles() const { return particleBatch_; }

  // What the last frame sent to GL.
  const DrawCounts& counts() const { return counts_; }

  // Whether the large receivers (the ground, the sea) of a perspective view are drawn in parts,
  // each with only what its pixels need (ReceiverParts); on by default. Either way the picture is
  // the same.
  void SetReceiversInParts(bool inParts) { receiversInParts_ = inParts; }
  // Whether a lit mesh of flat faces is lit at its triangles' corners rather than at each pixel; on
  // by default. Either way the picture is the same but for the rounding of a channel here and there.
  void SetCornerLighting(bool on) { cornerLighting_ = on; }
  // Draws the next passes only inside `clip` (null: the whole window), as the frame's scissor does.
  void SetClip(const ReceiverParts::Rect* clip) { clip_ = clip ? std::optional(*clip) : std::nullopt; }

 private:
  void SyncBatches();
  void GatherUnits(const Camera& camera);
  void FindSun(const World& world);
  uint64_t StillKey(const Camera& camera, bool sky) const;
  void RenderStillLayer(const Camera& camera, bool sky, uint64_t key);
  bool DrawsOverStillLayer() const;
  void UseLit(const Camera& camera);
  void DrawOpaqueUnit(const Camera& camera, const SceneUnit& unit);
  void DrawUnit(const SceneUnit& unit, bool fog, bool shadowed);

  LitPrograms lit_;
  bool fog_ = false;
  GlShader sky_, particles_;
  GLint skyTop_ = -1, skyBottom_ = -1, particleViewProjection_ = -1;
  bool windowMultisampled_ = false;  // a blit cannot then write the window
  StillLayer still_;
  uint64_t lastStillKey_ = 0;
  ShadowPass shadow_;
  ReceiverPainter receivers_;
  GLuint emptyVao_ = 0;
  GLuint particleVao_ = 0, particleBuffer_ = 0;
  size_t particleCapacity_ = 0;

  MeshCache meshes_;
  SceneDrawList drawList_;
  StillBatches stillBatches_;
  std::unordered_map<uint64_t, MeshCache::GpuMesh> batchMeshes_;
  std::vector<SceneUnit> opaque_, transparent_, casters_;
  std::optional<ReceiverParts::Rect> clip_;
  bool receiversInParts_ = true;
  bool cornerLighting_ = true;
  ParticleBatch particleBatch_;
  glm::vec3 lightDirection_{0.0f, -1.0f, 0.0f};
  Color lightColor_{1.0f};
  Color ambient_{0.4f, 0.4f, 0.45f, 1.0f};
  bool shadows_ = false;
  glm::ivec2 viewport_{1, 1};
  int64_t frames_ = 0;
  DrawCounts counts_;
};

}  // namespace sky
