#include "backend/scene_renderer.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "backend/shadow_fit.h"
#include "platform/core/entity.h"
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
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  vShadow = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
in vec3 vWorld;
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
uniform float uShading;
out vec4 fragColor;
float Lit(float slope) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (uShadowOn < 0.5 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Hardware compare with linear filtering: a 2x2 percentage-closer lookup in one tap.
  return texture(uShadowMap, vec3(p.xy, p.z - 0.0008 - 0.002 * slope));
}
void main() {
  vec4 base = vColor * uColor;
  // Unlit: the colour as it is, whatever the sun or the shadows do.
  if (uShading > 0.5 && uShading < 1.5) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  bool water = uShading > 1.5;
  float crest = 0.0;
  if (water) {
    // Crossing swells fixed in the world tilt the normal, so the light falls on the water in soft
    // bands and the surface never reads as a painted floor; thin bright lines mark the crests.
    vec2 p = vWorld.xz;
    float a = sin(p.x * 1.3 + sin(p.y * 0.55) * 1.8);
    float b = sin(p.y * 1.7 - p.x * 0.6 + sin(p.x * 0.4) * 1.3);
    n = normalize(n + vec3(a * 0.16, 0.0, b * 0.16));
    float ridge = sin(p.x * 2.6 + p.y * 1.9 + a * 1.4);
    crest = smoothstep(0.93, 0.995, ridge) * (0.5 + 0.5 * b);
  }
  float facing = dot(n, -uLightDirection);
  float diffuse = max(facing, 0.0);
  float light = diffuse > 0.0 ? Lit(1.0 - facing) : 1.0;
  // Light scatters in water: a shadow on it is only half as dark.
  if (water) light = 0.5 + 0.5 * light;
  // Sky light from above, bounce light from the ground below.
  vec3 ambient = mix(uGround, uAmbient, 0.5 + 0.5 * n.y);
  vec3 c = base.rgb * (ambient + uLightColor * diffuse * light);
  if (water) {
    // The glint of the sun where the tilted surface mirrors it toward the eye.
    vec3 toEye = normalize(uEye - vWorld);
    vec3 halfway = normalize(toEye - uLightDirection);
    float glint = pow(max(dot(n, halfway), 0.0), 48.0);
    c += uLightColor * (0.35 * glint * light);
    c = mix(c, vec3(0.85, 0.95, 1.0), crest * 0.35);
  }
  float haze = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0) * uFog.z;
  fragColor = vec4(mix(c, uFogColor, haze), base.a);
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

constexpr glm::vec3 kDefaultSunDirection{-0.35f, -0.85f, -0.4f};
constexpr glm::vec3 kDeepSky{0.16f, 0.32f, 0.62f};

// The lit shader's uShading: 0 lit, 1 unlit, 2 water.
float ShadingValue(MeshShading shading) {
  switch (shading) {
    case MeshShading::Lit:
      return 0.0f;
    case MeshShading::Unlit:
      return 1.0f;
    case MeshShading::Water:
      return 2.0f;
  }
  return 0.0f;
}

glm::vec3 Horizon(const Color& background) {
  return glm::mix(glm::vec3(background), glm::vec3(1.0f), 0.38f);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

bool SceneRenderer::Init(const char* header, std::string* error) {
  if (!lit_.Build(header, kLitVertex, kLitFragment, error)) return false;
  if (!depth_.Build(header, kDepthVertex, kDepthFragment, error)) return false;
  if (!sky_.Build(header, kSkyVertex, kSkyFragment, error)) return false;
  if (!particles_.Build(header, kParticleVertex, kParticleFragment, error)) return false;
  litU_ = LitUniforms{lit_.Uniform("uModel"),        lit_.Uniform("uViewProjection"),
                      lit_.Uniform("uNormalMatrix"), lit_.Uniform("uLightViewProjection"),
                      lit_.Uniform("uColor"),        lit_.Uniform("uLightDirection"),
                      lit_.Uniform("uLightColor"),   lit_.Uniform("uAmbient"),
                      lit_.Uniform("uGround"),       lit_.Uniform("uShadowMap"),
                      lit_.Uniform("uShadowOn"),     lit_.Uniform("uEye"),
                      lit_.Uniform("uFogColor"),     lit_.Uniform("uFog"),
                      lit_.Uniform("uShading")};
  depthMvp_ = depth_.Uniform("uMvp");
  skyTop_ = sky_.Uniform("uTop");
  skyBottom_ = sky_.Uniform("uBottom");
  particleViewProjection_ = particles_.Uniform("uViewProjection");
  glGenVertexArrays(1, &emptyVao_);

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
  const glm::mat4 view = camera.viewMatrix();
  // The eye's right and up in world space are the first two rows of the view's rotation.
  particleBatch_.Build(world, glm::vec3(view[0][0], view[1][0], view[2][0]),
                       glm::vec3(view[0][1], view[1][1], view[2][1]));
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
  shadows_ = shadowFbo_ != 0 && !drawList_.opaque().empty();
  if (shadows_) {
    FitShadow(camera);
    RenderShadowMap();
  }
  // Meshes go once in a while: so do their GPU copies.
  if (++frames_ % 300 == 0) meshes_.PruneExpired();
}

bool SceneRenderer::IsLarge(const SceneDrawList::Item& item) {
  const glm::vec3 e = item.worldBounds.extents;
  return std::max({e.x, e.y, e.z}) > kLargeObject;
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
    if (IsLarge(item) || item.shading == MeshShading::Unlit) continue;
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

void SceneRenderer::RenderShadowMap() {
  const auto& items = drawList_.items();
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowResolution, kShadowResolution);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  depth_.Use();
  for (const SceneDrawList::Item& item : items) {
    // The ground and the far skyline only receive: drawing them would fill the whole map. Unlit
    // markers neither cast nor receive.
    if (IsLarge(item) || item.shading == MeshShading::Unlit) continue;
    const MeshCache::GpuMesh* gpu = meshes_.Get(*item.mesh);
    if (!gpu || !SceneDrawList::Intersects(lightViewProjection_, item.worldBounds)) continue;
    const glm::mat4 mvp = lightViewProjection_ * item.model;
    glUniformMatrix4fv(depthMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
  }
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

void SceneRenderer::DrawItem(const SceneDrawList::Item& item) {
  const MeshCache::GpuMesh* gpu = meshes_.Get(*item.mesh);
  if (!gpu) return;
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
  // A mirrored object turns its triangles' winding around.
  glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CW : GL_CCW);
  glUniformMatrix4fv(litU_.model, 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix3fv(litU_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(litU_.color, 1, glm::value_ptr(item.color));
  glUniform1f(litU_.shading, ShadingValue(item.shading));
  glBindVertexArray(gpu->vao);
  glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::UseLit(const Camera& camera) {
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 fogColor = Horizon(camera.backgroundColor);
  const glm::vec3 ground = glm::vec3(ambient_) * glm::vec3(0.62f, 0.6f, 0.56f);
  lit_.Use();
  glUniformMatrix4fv(litU_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(litU_.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection_));
  glUniform3fv(litU_.lightDirection, 1, glm::value_ptr(lightDirection_));
  glUniform3f(litU_.lightColor, lightColor_.r, lightColor_.g, lightColor_.b);
  glUniform3f(litU_.ambient, ambient_.r, ambient_.g, ambient_.b);
  glUniform3fv(litU_.ground, 1, glm::value_ptr(ground));
  glUniform3fv(litU_.eye, 1, glm::value_ptr(eye));
  glUniform3fv(litU_.fogColor, 1, glm::value_ptr(fogColor));
  // Haze only for a perspective view: an orthographic camera stands far off by design.
  if (camera.orthographic) {
    glUniform3f(litU_.fog, 0.0f, 1.0f, 0.0f);
  } else {
    glUniform3f(litU_.fog, 45.0f, 320.0f, 0.45f);
  }
  glUniform1f(litU_.shadowOn, shadows_ ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glUniform1i(litU_.shadowMap, 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
}

void SceneRenderer::DrawOpaque(const Camera& camera) {
  UseLit(camera);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  const auto& items = drawList_.items();
  for (size_t index : drawList_.opaque()) DrawItem(items[index]);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawTransparent(const Camera& camera) {
  if (drawList_.transparent().empty()) return;
  UseLit(camera);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  const auto& items = drawList_.items();
  for (size_t index : drawList_.transparent()) DrawItem(items[index]);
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
