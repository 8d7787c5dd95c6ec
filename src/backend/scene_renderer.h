#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/draw_counts.h"
#include "backend/gl.h"
#include "backend/gl_shader.h"
#include "backend/mesh_cache.h"
#include "backend/particle_batch.h"
#include "backend/receiver_parts.h"
#include "backend/scene_draw_list.h"
#include "backend/still_batches.h"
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
  static constexpr int kShadowResolution = 1024;
  static constexpr float kShadowDistance = 40.0f;  // world units of the view that get shadows

  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  bool Init(const char* shaderHeader, std::string* error);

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

 private:
  struct LitUniforms {
    GLint model, viewProjection, normalMatrix, lightViewProjection, color, lightDirection, lightColor,
        ambient, ground, shadowMap, shadowOn, eye, fogColor, fog;
  };
  struct Program {
    GlShader shader;
    LitUniforms u{};
    bool tried = false;  // built, or found not to build
    bool built = false;
    uint64_t litStamp = 0;  // the frame values it holds (litStamp_)
  };
  // What every lit program reads the same through a pass.
  struct LitFrame {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f}, fogColor{0.0f}, ground{0.0f};
  };
  // One draw: a mesh of an item, or a batch (world space, white).
  struct Unit {
    const MeshCache::GpuMesh* gpu = nullptr;
    glm::mat4 model{1.0f};
    Color color{1.0f};
    MeshShading shading = MeshShading::Lit;
    Bounds bounds;
    float depth = 0.0f;
    bool large = false;
    uint64_t state = 0;  // what it shows, for the shadow map's key
    bool still = false;  // settled: may go in the still layer
    // The indices the eye's passes draw and those the shadow map draws, from the first.
    GLsizei count = 0, shadowCount = 0;
  };
  struct StillLayer {
    GLuint fbo = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
    uint64_t key = 0;
    bool valid = false;
  };
  uint64_t StillKey(const Camera& camera, bool sky) const;
  bool PrepareStillLayer(glm::ivec2 size);
  void RenderStillLayer(const Camera& camera, bool sky);
  void RestoreStillLayer();
  void CopyStillColor();
  bool DrawsOverStillLayer() const;
  bool InitShadowMap(std::string* error);
  void SyncBatches();
  void GatherUnits(const Camera& camera);
  void FitShadow(const Camera& camera);
  uint64_t ShadowKey() const;
  void RenderShadowMap();
  void UseLit(const Camera& camera);
  void FindReceiverParts(const Camera& camera);
  void DrawOpaqueUnit(const Camera& camera, const Unit& unit);
  void DrawReceiver(const Camera& camera, const Unit& unit);
  void DrawUnit(const Unit& unit, bool fog, bool shadowed);
  void DrawIndices(GLsizei count);
  void FindSun(const World& world);
  bool BuildProgram(Program& program, std::string* error) const;
  // The program for the unit, in use with this pass's values; null when it cannot be built.
  const Program* Select(const Unit& unit, bool fog, bool shadowed);
  void SetLitUniforms(const LitUniforms& u) const;

  // The kinds of lit program: one per MeshShading, and the lit one for meshes of flat faces.
  static constexpr size_t kKinds = 4, kFlatLit = 3;
  // By kind, then without and with haze, then with and without the shadow lookup.
  std::array<Program, 4 * kKinds> programs_;
  std::string header_;
  LitFrame litFrame_;
  uint64_t litStamp_ = 0;
  bool fog_ = false;
  const Program* current_ = nullptr;
  GlShader depth_, sky_, particles_, restore_;
  GLint restoreColor_ = -1, restoreDepth_ = -1;
  bool windowMultisampled_ = false;  // a blit cannot then write the window
  StillLayer still_;
  uint64_t lastStillKey_ = 0;
  GLint depthMvp_ = -1, skyTop_ = -1, skyBottom_ = -1, particleViewProjection_ = -1;
  GLuint emptyVao_ = 0;
  GLuint shadowTexture_ = 0, shadowFbo_ = 0;
  GLuint particleVao_ = 0, particleBuffer_ = 0;
  size_t particleCapacity_ = 0;

  MeshCache meshes_;
  SceneDrawList drawList_;
  StillBatches stillBatches_;
  std::unordered_map<uint64_t, MeshCache::GpuMesh> batchMeshes_;
  std::vector<Unit> opaque_, transparent_, casters_;
  struct Clumps {
    std::weak_ptr<const Mesh> mesh;
    std::vector<Bounds> boxes;
  };
  const std::vector<Bounds>& ClumpsOf(const std::shared_ptr<const Mesh>& mesh);
  std::unordered_map<const Mesh*, Clumps> clumps_;
  std::vector<Bounds> casterBoxes_;  // this frame's casters, for where their shadows may fall
  float casterMargin_ = 0.0f;
  glm::mat4 viewProjection_{1.0f};
  bool receiversInParts_ = true;
  bool cornerLighting_ = true;
  ParticleBatch particleBatch_;
  glm::mat4 lightViewProjection_{1.0f};
  glm::vec3 lightDirection_{0.0f, -1.0f, 0.0f};
  Color lightColor_{1.0f};
  Color ambient_{0.4f, 0.4f, 0.45f, 1.0f};
  bool shadows_ = false;
  bool shadowMapValid_ = false;
  uint64_t shadowKey_ = 0;
  glm::ivec2 viewport_{1, 1};
  int64_t frames_ = 0;
  DrawCounts counts_;
};

}  // namespace sky
