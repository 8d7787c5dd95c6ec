#include "backend/scene_renderer.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "backend/frame_signature.h"
#include "backend/receiver_parts.h"
#include "backend/shadow_fit.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/render_settings.h"

namespace sky {
namespace {

const char* kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProjection;
// A large receiver is drawn in parts by programs that differ in their fragment shaders only: each
// part must land on exactly the depth of the others.
invariant gl_Position;
out vec3 vShadow;
out vec3 vWorld;
#if FLAT
// A mesh whose every triangle has one normal and one colour is lit the same at each of its pixels
// as at its corners: the light is worked out here, three times a triangle instead of once a pixel.
// Only culled drawing uses these programs, so every face drawn faces the eye.
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
out vec3 vSkyLit;   // what the sky and the ground give it
out vec3 vSunLit;   // what the sun adds where no shadow falls
out float vSlope;   // how steeply the sun meets it, for the shadow bias
out float vAlpha;
#else
out vec3 vNormal;
out vec4 vColor;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
#if FLAT
  vec4 base = aColor * uColor;
  vec3 n = normalize(uNormalMatrix * aNormal);
  float facing = dot(n, -uLightDirection);
  vSkyLit = base.rgb * mix(uGround, uAmbient, 0.5 + 0.5 * n.y);
  vSunLit = base.rgb * uLightColor * max(facing, 0.0);
  vSlope = 1.0 - facing;
  vAlpha = base.a;
#else
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
#endif
  // The light's projection is orthographic (w stays 1): the map coordinates interpolate exactly.
  vShadow = (uLightViewProjection * world).xyz * 0.5 + 0.5;
  gl_Position = uViewProjection * world;
}
)";

// One source, sixteen programs (SHADING 0 lit, 1 unlit, 2 water, or lit with FLAT 1; FOG 0 or 1;
// SHADOW 0 or 1): software GL runs every branch of a shader for every pixel, so a branch on a uniform
// would make each building pay for the water, an orthographic view (no haze) for the haze, and the
// open ground far from any caster for the shadow lookup.
const char* kLitFragment = R"(
in vec3 vShadow;
in vec3 vWorld;
#if FLAT
in vec3 vSkyLit;
in vec3 vSunLit;
in float vSlope;
in float vAlpha;
#else
in vec3 vNormal;
in vec4 vColor;
#endif
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
// No branch: the map's outermost texels are always empty, so the clamped lookup of a point beside the
// map reads as lit, and one beyond its far end is brought back onto it.
float Lit(float slope) {
#if SHADOW
  // Hardware compare with linear filtering: a 2x2 percentage-closer lookup in one tap.
  float lit = texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0) - 0.0008 - 0.002 * slope));
  return mix(1.0, lit, uShadowOn);
#else
  return 1.0;
#endif
}
// sin(x) to within 0.001 in a few multiplies: a parabola and one correction. The waves run through
// it five times a pixel.
float Wave(float x) {
  float t = x * 0.15915494;
  t -= floor(t + 0.5);
  float s = 8.0 * t - 16.0 * t * abs(t);
  return 0.225 * (s * abs(s) - s) + s;
}
vec4 Hazed(vec3 c, float alpha) {
#if FOG
  float haze = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0) * uFog.z;
  return vec4(mix(c, uFogColor, haze), alpha);
#else
  return vec4(c, alpha);
#endif
}
void main() {
#if FLAT
  fragColor = Hazed(vSkyLit + vSunLit * Lit(vSlope), vAlpha);
#else
  vec4 base = vColor * uColor;
#if SHADING == 1
  // Unlit: the colour as it is, whatever the sun or the shadows do.
  fragColor = base;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#if SHADING == 2
  // Crossing swells fixed in the world tilt the normal, so the light falls on the water in soft
  // bands and the surface never reads as a painted floor; thin bright lines mark the crests.
  vec2 q = vWorld.xz;
  float a = Wave(q.x * 1.3 + Wave(q.y * 0.55) * 1.8);
  float b = Wave(q.y * 1.7 - q.x * 0.6 + Wave(q.x * 0.4) * 1.3);
  n = normalize(n + vec3(a * 0.16, 0.0, b * 0.16));
  float ridge = Wave(q.x * 2.6 + q.y * 1.9 + a * 1.4);
  float crest = smoothstep(0.93, 0.995, ridge) * (0.5 + 0.5 * b);
#endif
  float facing = dot(n, -uLightDirection);
  float diffuse = max(facing, 0.0);
  float light = Lit(1.0 - facing);
  light = diffuse > 0.0 ? light : 1.0;
#if SHADING == 2
  // Light scatters in water: a shadow on it is only half as dark.
  light = 0.5 + 0.5 * light;
#endif
  // Sky light from above, bounce light from the ground below.
  vec3 ambient = mix(uGround, uAmbient, 0.5 + 0.5 * n.y);
  vec3 c = base.rgb * (ambient + uLightColor * diffuse * light);
#if SHADING == 2
  // The glint of the sun where the tilted surface mirrors it toward the eye.
  vec3 toEye = normalize(uEye - vWorld);
  vec3 halfway = normalize(toEye - uLightDirection);
  // The 48th power by squarings: x^32 * x^16.
  float g2 = max(dot(n, halfway), 0.0);
  g2 *= g2;
  float g4 = g2 * g2, g8 = g4 * g4, g16 = g8 * g8;
  float glint = g16 * g16 * g16;
  c += uLightColor * (0.35 * glint * light);
  c = mix(c, vec3(0.85, 0.95, 1.0), crest * 0.35);
#endif
  fragColor = Hazed(c, base.a);
#endif
#endif
}
)";

const char* kDepthVertex = R"(
in vec3 aPosition;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle over the whole screen, no vertex data.
const char* kSkyVertex = R"(
out float vHeight;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vHeight = p.y * 0.5 + 0.5;
  // On the far plane: drawn after the opaque scene, only the uncovered pixels pay for it.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0); }
)";

const char* kParticleVertex = R"(
in vec3 aPosition;
in vec4 aColor;
in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
  vColor = aColor;
  vCorner = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kParticleFragment = R"(
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vCorner)));
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// The still layer back into the frame: its colour, and its depth for what is drawn over it.
const char* kRestoreFragment = R"(
uniform sampler2D uColor;
uniform sampler2D uDepth;
out vec4 fragColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  fragColor = texelFetch(uColor, p, 0);
  gl_FragDepth = texelFetch(uDepth, p, 0).r;
}
)";

// One triangle over the whole screen, no vertex data.
const char* kScreenVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr glm::vec3 kDefaultSunDirection{-0.35f, -0.85f, -0.4f};
// The haze: from this distance (nil nearer), full at kHazeEnd, at most kHazeAmount.
constexpr float kHazeStart = 45.0f, kHazeEnd = 320.0f, kHazeAmount = 0.45f;
constexpr glm::vec3 kDeepSky{0.16f, 0.32f, 0.62f};

glm::vec3 Horizon(const Color& background) {
  return glm::mix(glm::vec3(background), glm::vec3(1.0f), 0.38f);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  for (auto& [key, gpu] : batchMeshes_) MeshCache::Free(gpu);
  if (still_.fbo) glDeleteFramebuffers(1, &still_.fbo);
  if (still_.color) glDeleteTextures(1, &still_.color);
  if (still_.depth) glDeleteTextures(1, &still_.depth);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

bool SceneRenderer::Init(const char* header, std::string* error) {
  header_ = header;
  // The others are built when first drawn with: a scene uses a few of them, and each one built before
  // the first frame delays it. This one tells at once whether the source builds at all.
  if (!BuildProgram(programs_[0], error)) return false;
  if (!depth_.Build(header, kDepthVertex, kDepthFragment, error)) return false;
  if (!sky_.Build(header, kSkyVertex, kSkyFragment, error)) return false;
  if (!particles_.Build(header, kParticleVertex, kParticleFragment, error)) return false;
  if (!restore_.Build(header, kScreenVertex, kRestoreFragment, error)) return false;
  restoreColor_ = restore_.Uniform("uColor");
  restoreDepth_ = restore_.Uniform("uDepth");
  depthMvp_ = depth_.Uniform("uMvp");
  skyTop_ = sky_.Uniform("uTop");
  skyBottom_ = sky_.Uniform("uBottom");
  particleViewProjection_ = particles_.Uniform("uViewProjection");
  glGenVertexArrays(1, &emptyVao_);
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  windowMultisampled_ = sampleBuffers > 0;

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  const GLsizei stride = sizeof(ParticleBatch::Vertex);
  glEnableVertexAttribArray(GlShader::kPosition);
  glVertexAttribPointer(GlShader::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ParticleBatch::Vertex, position)));
  glEnableVertexAttribArray(GlShader::kColor);
  glVertexAttribPointer(GlShader::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ParticleBatch::Vertex, color)));
  glEnableVertexAttribArray(GlShader::kUv);
  glVertexAttribPointer(GlShader::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ParticleBatch::Vertex, corner)));
  glBindVertexArray(0);
  return InitShadowMap(error);
}

bool SceneRenderer::InitShadowMap(std::string* error) {
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowResolution, kShadowResolution, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // Drawing goes on without shadows rather than not at all.
    if (error) *error = "the shadow map framebuffer is incomplete";
    shadowFbo_ = 0;
  }
  return true;
}

void SceneRenderer::Prepare(const World& world, const Camera& camera, glm::ivec2 viewport) {
  viewport_ = viewport;
  drawList_.Collect(world, camera);
  FindSun(world);
  stillBatches_.Update(drawList_, StillBatches::View{camera.transform().forward(), camera.orthographic});
  SyncBatches();
  GatherUnits(camera);
  const glm::mat4 view = camera.viewMatrix();
  // The eye's right and up in world space are the first two rows of the view's rotation.
  particleBatch_.Build(world, glm::vec3(view[0][0], view[1][0], view[2][0]),
                       glm::vec3(view[0][1], view[1][1], view[2][1]));
  shadows_ = shadowFbo_ != 0 && !drawList_.opaque().empty();
  counts_.shadowDraws = 0;
  counts_.indicesDrawn = 0;
  if (shadows_) {
    FitShadow(camera);
    // A still scene under a still sun casts the same shadows: the map of the last frame holds.
    const uint64_t key = ShadowKey();
    if (!shadowMapValid_ || key != shadowKey_) {
      RenderShadowMap();
      shadowKey_ = key;
      shadowMapValid_ = true;
      ++counts_.shadowMapsDrawn;
    }
  }
  FindReceiverParts(camera);
  // Meshes go once in a while: so do their GPU copies.
  if (++frames_ % 300 == 0) {
    meshes_.PruneExpired();
    std::erase_if(clumps_, [](const auto& entry) { return entry.second.mesh.expired(); });
  }
}

void SceneRenderer::FindSun(const World& world) {
  const RenderSettings* settings = world.FindSystem<RenderSettings>();
  const DirectionalLight* sun = settings ? settings->sun() : nullptr;
  if (settings) ambient_ = settings->ambientColor;
  if (sun) {
    lightDirection_ = glm::normalize(sun->direction());
    lightColor_ = sun->color * sun->intensity;
  } else {
    lightDirection_ = glm::normalize(kDefaultSunDirection);
    lightColor_ = Color(0.9f, 0.88f, 0.82f, 1.0f);
  }
}

void SceneRenderer::SyncBatches() {
  const auto& batches = stillBatches_.batches();
  for (auto it = batchMeshes_.begin(); it != batchMeshes_.end();) {
    if (!batches.contains(it->first)) {
      MeshCache::Free(it->second);
      it = batchMeshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [key, batch] : batches) {
    auto it = batchMeshes_.find(key);
    if (it != batchMeshes_.end() && !batch.changed) continue;
    if (it != batchMeshes_.end()) MeshCache::Free(it->second);
    batchMeshes_[key] = MeshCache::Upload(batch.vertices, batch.indices);
  }
  counts_.batches = static_cast<int>(batches.size());
  counts_.items = static_cast<int>(drawList_.items().size());
}

void SceneRenderer::GatherUnits(const Camera& camera) {
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  for (const auto& [key, batch] : stillBatches_.batches()) {
    Unit unit;
    unit.gpu = &batchMeshes_.at(key);
    unit.shading = batch.shading;
    unit.bounds = batch.bounds;
    unit.depth = glm::dot(batch.bounds.center - eye, forward);
    unit.state = batch.content;
    unit.still = true;
    unit.count = static_cast<GLsizei>(batch.seenEnd);
    unit.shadowCount = unit.gpu->indexCount;
    if (unit.gpu->indexCount == 0) continue;
    if (batch.shading != MeshShading::Unlit) casters_.push_back(unit);
    if (SceneDrawList::Intersects(viewProjection, batch.bounds)) opaque_.push_back(unit);
  }
  const auto& items = drawList_.items();
  for (size_t index : stillBatches_.loose()) {
    const SceneDrawList::Item& item = items[index];
    Unit unit;
    unit.gpu = meshes_.Get(*item.mesh);
    if (!unit.gpu) continue;
    unit.count = unit.shadowCount = unit.gpu->indexCount;
    unit.model = item.model;
    unit.color = item.color;
    unit.shading = item.shading;
    unit.bounds = item.worldBounds;
    unit.depth = item.depth;
    unit.large = StillBatches::IsLarge(item);
    unit.state = StillBatches::StateOf(item);
    unit.still = stillBatches_.Settled(index);
    // The ground and the far skyline only receive: drawing them would fill the whole map. Unlit
    // markers neither cast nor receive.
    if (!unit.large && unit.shading != MeshShading::Unlit) casters_.push_back(unit);
    if (!item.visible) continue;
    (item.color.a >= 0.999f ? opaque_ : transparent_).push_back(unit);
  }
  // Near to far, the large ones last: what they would shade under the rest is never shaded.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Unit& a, const Unit& b) { return a.large != b.large ? b.large : a.depth < b.depth; });
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Unit& a, const Unit& b) { return a.depth > b.depth; });
}

void SceneRenderer::FitShadow(const Camera& camera) {
  // The map covers the things near the eye that are small enough to throw a shadow worth seeing
  // (blocks, the drone, trees), not the ground or the far skyline, which only receive: its texels
  // then go where the eye looks.
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  Bounds focus;
  bool empty = true;
  for (size_t index : drawList_.opaque()) {
    const SceneDrawList::Item& item = drawList_.items()[index];
    if (StillBatches::IsLarge(item) || item.shading == MeshShading::Unlit) continue;
    const float depth = glm::dot(item.worldBounds.center - eye, forward);
    if (depth > kShadowDistance) continue;
    if (empty) {
      focus = item.worldBounds;
      empty = false;
    } else {
      focus.Encapsulate(item.worldBounds);
    }
  }
  std::array<glm::vec3, 8> corners;
  if (empty) {
    corners = ShadowFit::ViewSlice(camera, camera.nearClip, std::min(camera.farClip, kShadowDistance));
  } else {
    const glm::vec3 lo = focus.Min(), hi = focus.Max();
    for (int i = 0; i < 8; ++i)
      corners[static_cast<size_t>(i)] =
          glm::vec3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
  }
  lightViewProjection_ =
      ShadowFit::LightViewProjection(corners, drawList_.sceneBounds(), lightDirection_, kShadowResolution);
}

uint64_t SceneRenderer::ShadowKey() const {
  // From the items, not the draws: merging still meshes into batches changes no shadow.
  FrameSignature key;
  key.AddValue(lightViewProjection_);
  for (const SceneDrawList::Item& item : drawList_.items()) {
    if (StillBatches::IsLarge(item) || item.shading == MeshShading::Unlit) continue;
    if (!SceneDrawList::Intersects(lightViewProjection_, item.worldBounds)) continue;
    key.AddValue(StillBatches::StateOf(item));
  }
  return key.value();
}

void SceneRenderer::RenderShadowMap() {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowResolution, kShadowResolution);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  // The outermost texels stay cleared (lit): a lookup beside the map clamps onto them.
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, kShadowResolution - 2, kShadowResolution - 2);
  depth_.Use();
  for (const Unit& unit : casters_) {
    if (!SceneDrawList::Intersects(lightViewProjection_, unit.bounds)) continue;
    const glm::mat4 mvp = lightViewProjection_ * unit.model;
    glUniformMatrix4fv(depthMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    glBindVertexArray(unit.gpu->vao);
    DrawIndices(unit.shadowCount);
    ++counts_.shadowDraws;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewport_.x, viewport_.y);
}

void SceneRenderer::DrawSky(const Camera& camera, glm::ivec2 viewport) {
  viewport_ = viewport;
  const Color bg = camera.backgroundColor;
  // Higher up the tower the sky deepens.
  const float height = std::clamp(camera.transform().position().y / 150.0f, 0.0f, 1.0f);
  const glm::vec3 top =
      glm::mix(glm::vec3(bg) * glm::vec3(0.78f, 0.86f, 0.97f), kDeepSky, 0.15f + 0.45f * height);
  const glm::vec3 bottom = Horizon(bg);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  glUniform3f(skyTop_, top.r, top.g, top.b);
  glUniform3f(skyBottom_, bottom.r, bottom.g, bottom.b);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::FindReceiverParts(const Camera& camera) {
  casterBoxes_.clear();
  if (!shadows_ || camera.orthographic) return;
  // Each caster on its own, not the batches it is merged into (a batch's box spans a whole patch),
  // and a caster of many clumps (a mesh of trees) by its clumps.
  const auto& items = drawList_.items();
  size_t count = 0;
  for (const SceneDrawList::Item& item : items)
    count += !StillBatches::IsLarge(item) && item.shading != MeshShading::Unlit;
  for (const SceneDrawList::Item& item : items) {
    if (StillBatches::IsLarge(item) || item.shading == MeshShading::Unlit) continue;
    if (!SceneDrawList::Intersects(lightViewProjection_, item.worldBounds)) continue;
    if (count > ReceiverParts::kMaxCasters || !item.mesh || !*item.mesh) {
      casterBoxes_.push_back(item.worldBounds);
      continue;
    }
    for (const Bounds& clump : ClumpsOf(*item.mesh))
      casterBoxes_.push_back(ReceiverParts::Carried(clump, item.model));
  }
  // The map's filter reads a texel either side of the point: a caster darkens that much beyond its
  // own texels. The light's projection scales world units to clip units along its first two rows.
  const glm::mat4& l = lightViewProjection_;
  const float scale = std::min(glm::length(glm::vec3(l[0][0], l[1][0], l[2][0])),
                               glm::length(glm::vec3(l[0][1], l[1][1], l[2][1])));
  casterMargin_ = 3.0f * 2.0f / (std::max(scale, 1e-6f) * static_cast<float>(kShadowResolution)) + 0.02f;
  viewProjection_ = camera.projectionMatrix() * camera.viewMatrix();
}

const std::vector<Bounds>& SceneRenderer::ClumpsOf(const std::shared_ptr<const Mesh>& mesh) {
  Clumps& entry = clumps_[mesh.get()];
  if (entry.mesh.lock() != mesh) {
    entry.mesh = mesh;
    entry.boxes = ReceiverParts::Clumps(mesh->positions, mesh->bounds());
  }
  return entry.boxes;
}

void SceneRenderer::DrawReceiver(const Camera& camera, const Unit& unit) {
  if (!receiversInParts_) {
    DrawUnit(unit, fog_, true);
    return;
  }
  // First the parts where a shadow may fall, with the whole program; then, where the haze begins,
  // the program without the shadow lookup; then the rest with neither. Each later part lands on the
  // same depth as the earlier ones, so a strict depth test leaves what they drew alone.
  glEnable(GL_SCISSOR_TEST);
  const std::vector<ReceiverParts::Rect> shadowed = ReceiverParts::ShadowRects(
      casterBoxes_, lightDirection_, unit.bounds, casterMargin_, viewProjection_, viewport_);
  for (const ReceiverParts::Rect& r : shadowed) {
    glScissor(r.x, r.y, r.width, r.height);
    DrawUnit(unit, fog_, true);
    ++counts_.receiverParts;
    // Where the next part overlaps this one its pixels are drawn already.
    glDepthFunc(GL_LESS);
  }
  glDepthFunc(GL_LESS);
  if (fog_) {
    const ReceiverParts::Rect far = ReceiverParts::FarRect(
        unit.bounds, camera.transform().position(), camera.transform().forward(), camera.projectionMatrix(),
        camera.projectionMatrix() * camera.viewMatrix(), kHazeStart, viewport_);
    if (!far.empty()) {
      glScissor(far.x, far.y, far.width, far.height);
      DrawUnit(unit, true, false);
      ++counts_.receiverParts;
    }
  }
  glDisable(GL_SCISSOR_TEST);
  DrawUnit(unit, false, false);
  ++counts_.receiverParts;
  glDepthFunc(GL_LEQUAL);
}

bool SceneRenderer::BuildProgram(Program& p, std::string* error) const {
  const auto index = static_cast<size_t>(&p - programs_.data());
  const size_t kind = index % kKinds, fog = index / kKinds % 2, shadow = index / (2 * kKinds) == 0;
  const size_t shading = kind == kFlatLit ? static_cast<size_t>(MeshShading::Lit) : kind;
  const std::string variant = header_ + "#define SHADING " + std::to_string(shading) + "\n#define FLAT " +
                              std::to_string(kind == kFlatLit) + "\n#define FOG " + std::to_string(fog) +
                              "\n#define SHADOW " + std::to_string(shadow) + "\n";
  p.tried = true;
  if (!p.shader.Build(variant.c_str(), kLitVertex, kLitFragment, error)) return false;
  const GlShader& g = p.shader;
  p.u = LitUniforms{g.Uniform("uModel"),        g.Uniform("uViewProjection"),
                    g.Uniform("uNormalMatrix"), g.Uniform("uLightViewProjection"),
                    g.Uniform("uColor"),        g.Uniform("uLightDirection"),
                    g.Uniform("uLightColor"),   g.Uniform("uAmbient"),
                    g.Uniform("uGround"),       g.Uniform("uShadowMap"),
                    g.Uniform("uShadowOn"),     g.Uniform("uEye"),
                    g.Uniform("uFogColor"),     g.Uniform("uFog")};
  p.built = true;
  return true;
}

const SceneRenderer::Program* SceneRenderer::Select(const Unit& unit, bool fog, bool shadowed) {
  const bool corners = cornerLighting_ && unit.shading == MeshShading::Lit && unit.gpu->flat;
  const size_t kind = corners ? kFlatLit : static_cast<size_t>(unit.shading);
  counts_.cornerLitDraws += corners;
  Program& program = programs_[kind + (fog ? kKinds : 0) + (shadowed ? 0 : 2 * kKinds)];
  if (!program.tried) {
    std::string error;
    if (!BuildProgram(program, &error))
      Log::Error("Renderer: a scene shader cannot be built (" + error + "); what it draws is left out.");
  }
  if (!program.built) return nullptr;
  if (&program != current_) {
    program.shader.Use();
    current_ = &program;
  }
  // The frame's light and view go to a program when it is first used after they were set.
  if (program.litStamp != litStamp_) {
    SetLitUniforms(program.u);
    program.litStamp = litStamp_;
  }
  return &program;
}

void SceneRenderer::DrawUnit(const Unit& unit, bool fog, bool shadowed) {
  const Program* program = Select(unit, fog, shadowed);
  if (!program) return;
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(unit.model));
  // A mirrored object turns its triangles' winding around.
  glFrontFace(glm::determinant(glm::mat3(unit.model)) < 0.0f ? GL_CW : GL_CCW);
  glUniformMatrix4fv(program->u.model, 1, GL_FALSE, glm::value_ptr(unit.model));
  glUniformMatrix3fv(program->u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(program->u.color, 1, glm::value_ptr(unit.color));
  glBindVertexArray(unit.gpu->vao);
  DrawIndices(unit.count);
}

void SceneRenderer::DrawIndices(GLsizei count) {
  if (count <= 0) return;
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  counts_.indicesDrawn += count;
}

void SceneRenderer::UseLit(const Camera& camera) {
  LitFrame& f = litFrame_;
  f.viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  f.eye = camera.transform().position();
  f.fogColor = Horizon(camera.backgroundColor);
  f.ground = glm::vec3(ambient_) * glm::vec3(0.62f, 0.6f, 0.56f);
  ++litStamp_;
  // Haze only for a perspective view: an orthographic camera stands far off by design.
  fog_ = !camera.orthographic;
  current_ = nullptr;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
}

void SceneRenderer::SetLitUniforms(const LitUniforms& u) const {
  const LitFrame& f = litFrame_;
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
  glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection_));
  glUniform3fv(u.lightDirection, 1, glm::value_ptr(lightDirection_));
  glUniform3f(u.lightColor, lightColor_.r, lightColor_.g, lightColor_.b);
  glUniform3f(u.ambient, ambient_.r, ambient_.g, ambient_.b);
  glUniform3fv(u.ground, 1, glm::value_ptr(f.ground));
  glUniform3fv(u.eye, 1, glm::value_ptr(f.eye));
  glUniform3fv(u.fogColor, 1, glm::value_ptr(f.fogColor));
  glUniform3f(u.fog, kHazeStart, kHazeEnd, kHazeAmount);
  glUniform1f(u.shadowOn, shadows_ ? 1.0f : 0.0f);
  glUniform1i(u.shadowMap, 0);
}

void SceneRenderer::DrawOpaqueUnit(const Camera& camera, const Unit& unit) {
  // Only a perspective view, which follows the tower and its moving shadows, draws its ground anew
  // every frame. An orthographic one (the island) mostly stands still and its picture is kept in the
  // still layer: there the parts would spare little, and the start would pay for getting more
  // programs ready for its first frame.
  if (unit.large && !camera.orthographic)
    DrawReceiver(camera, unit);
  else
    DrawUnit(unit, fog_, true);
}

bool SceneRenderer::DrawOpaque(const Camera& camera, bool sky, bool depthReadAfter) {
  counts_.stillLayerUsed = false;
  counts_.stillColorOnly = false;
  counts_.receiverParts = 0;
  counts_.cornerLitDraws = 0;
  const uint64_t key = StillKey(camera, sky);
  // Kept only once the view and the still meshes held for two frames: a drag or a climb, which
  // changes them every frame, is drawn straight away instead of twice.
  const bool keep = key == lastStillKey_ && PrepareStillLayer(viewport_);
  lastStillKey_ = key;
  if (keep) {
    if (!still_.valid || still_.key != key) RenderStillLayer(camera, sky);
    still_.key = key;
    still_.valid = true;
    counts_.stillColorOnly = !depthReadAfter && !DrawsOverStillLayer() && !windowMultisampled_;
    if (counts_.stillColorOnly)
      CopyStillColor();
    else
      RestoreStillLayer();
    counts_.stillLayerUsed = true;
  }
  UseLit(camera);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  counts_.opaqueDraws = 0;
  for (const Unit& unit : opaque_) {
    if (keep && unit.still) continue;
    DrawOpaqueUnit(camera, unit);
    ++counts_.opaqueDraws;
  }
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  return keep && sky;
}

uint64_t SceneRenderer::StillKey(const Camera& camera, bool sky) const {
  FrameSignature key;
  key.AddValue(camera.viewMatrix());
  key.AddValue(camera.projectionMatrix());
  key.AddValue(camera.backgroundColor);
  key.AddValue(viewport_);
  key.AddValue(sky);
  key.AddValue(lightViewProjection_);
  key.AddValue(lightDirection_);
  key.AddValue(lightColor_);
  key.AddValue(ambient_);
  key.AddValue(shadows_);
  key.AddValue(shadowKey_);
  key.AddValue(receiversInParts_);
  key.AddValue(cornerLighting_);
  for (const Unit& unit : opaque_)
    if (unit.still) key.AddValue(unit.state);
  return key.value();
}

bool SceneRenderer::PrepareStillLayer(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) return false;
  if (still_.fbo && still_.size == size) return true;
  if (!still_.fbo) {
    glGenFramebuffers(1, &still_.fbo);
    glGenTextures(1, &still_.color);
    glGenTextures(1, &still_.depth);
  }
  still_.size = size;
  still_.valid = false;
  glBindTexture(GL_TEXTURE_2D, still_.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, still_.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.x, size.y, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, still_.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, still_.color, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, still_.depth, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // Everything is then drawn every frame, as it would be without the layer.
    glDeleteFramebuffers(1, &still_.fbo);
    still_.fbo = 0;
    still_.size = glm::ivec2(-1);
    return false;
  }
  return true;
}

void SceneRenderer::RenderStillLayer(const Camera& camera, bool sky) {
  glBindFramebuffer(GL_FRAMEBUFFER, still_.fbo);
  glViewport(0, 0, still_.size.x, still_.size.y);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  UseLit(camera);
  glDisable(GL_BLEND);
  for (const Unit& unit : opaque_)
    if (unit.still) DrawOpaqueUnit(camera, unit);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  if (sky) DrawSky(camera, viewport_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewport_.x, viewport_.y);
  ++counts_.stillLayersDrawn;
}

bool SceneRenderer::DrawsOverStillLayer() const {
  if (!transparent_.empty() || !particleBatch_.vertices().empty()) return true;
  for (const Unit& unit : opaque_)
    if (!unit.still) return true;
  return false;
}

void SceneRenderer::CopyStillColor() {
  // Nothing is depth tested against the layer this frame, so its colour alone is copied, which the
  // driver does as a plain copy of pixels: the shader copy with its depth write costs about one and
  // a half full-screen quads in software. The copy also covers the UI's opaque panels, which the
  // overlay then paints over as every frame; their depth, written before, is untouched.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, still_.size.x, still_.size.y, 0, 0, still_.size.x, still_.size.y,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::RestoreStillLayer() {
  // Depth tested like any mesh: under the UI's opaque panels nothing is copied.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  restore_.Use();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, still_.depth);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, still_.color);
  glUniform1i(restoreColor_, 0);
  glUniform1i(restoreDepth_, 1);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::DrawTransparent(const Camera& camera) {
  counts_.transparentDraws = static_cast<int>(transparent_.size());
  if (transparent_.empty()) return;
  UseLit(camera);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Unit& unit : transparent_) DrawUnit(unit, fog_, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawParticles(const Camera& camera) {
  const glm::mat4 view = camera.viewMatrix();
  const auto& vertices = particleBatch_.vertices();
  if (vertices.empty()) return;
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  const size_t bytes = vertices.size() * sizeof(ParticleBatch::Vertex);
  if (bytes > particleCapacity_) {
    particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  const glm::mat4 viewProjection = camera.projectionMatrix() * view;
  particles_.Use();
  glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace sky
