/*
 * Turns the world into one 3D picture in two stages: Prepare gathers sorted lists of units,
 * mirrors the merged batches on the GPU and updates the shadow map, then the Draw methods send
 * those lists to GL. Start and Finish must come before both, and the Draw methods read whatever
 * the last Prepare left in the shared members. A unit only borrows its GPU mesh from batchMeshes_
 * or meshes_, so the lists are rebuilt by every Prepare. DrawOpaque may take the settled units
 * from the still layer and draw just the rest.
 */
#include "backend/scene_renderer.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <utility>

#include "backend/frame_signature.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/render_settings.h"

namespace sky {
namespace {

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

// smoothstep flattens the gradient at both ends: a quarter of the way up, the mix is 0.156 instead
// of 0.25.
const char* kSkyFragment = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0); }
)";

// Positions arrive in world space, so the view-projection is the only matrix needed. The corner
// travels in the uv slot, for the fragment stage to measure its distance from the centre.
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

// Makes a soft disc: full alpha up to 0.55 from the centre, half at 0.775, none from 1.0 on.
// Pixels too faint to matter are discarded before blending.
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

// Not quite of unit length; FindSun normalizes it before use.
constexpr glm::vec3 kDefaultSunDirection{-0.35f, -0.85f, -0.4f};
constexpr glm::vec3 kDeepSky{0.16f, 0.32f, 0.62f};

// Mixes the background 38% of the way to white, so a channel of 0.5 becomes 0.69. The haze and the
// bottom of the sky both take this colour, which lets distant meshes fade into the sky without a
// seam: change it for both or neither.
glm::vec3 Horizon(const Color& background) {
  return glm::mix(glm::vec3(background), glm::vec3(1.0f), 0.38f);
}

}  // namespace

// Deletes GL objects, so the context must still be current. The batch meshes are freed by hand, as
// this class uploaded them itself.
SceneRenderer::~SceneRenderer() {
  for (auto& [key, gpu] : batchMeshes_) MeshCache::Free(gpu);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
}

bool SceneRenderer::Init(const char* header, std::string* error) {
  Start(header, false);
  return Finish(error);
}

// Success is not known here: compile errors come out of Finish, which must follow before anything
// is drawn.
void SceneRenderer::Start(const char* header, bool allPrograms) {
  lit_.Start(header, allPrograms);
  sky_.Start(header, kSkyVertex, kSkyFragment);
  particles_.Start(header, kParticleVertex, kParticleFragment);
  still_.Start(header);
  shadow_.Start(header);
  // The sky triangle reads no attributes, but a core profile still wants a vertex array bound for
  // a draw.
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  // Must be bound before the pointers below are set, since each one records the buffer bound at
  // that moment. They refer to the buffer's name, so they stay right when DrawParticles gives it
  // larger storage.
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
}

// Stops at the first program that fails and returns false. Uniform locations are asked for only
// after that, as they exist only in a linked program.
bool SceneRenderer::Finish(std::string* error) {
  if (!lit_.Finish(error) || !sky_.Finish(error) || !particles_.Finish(error) || !still_.Finish(error))
    return false;
  skyTop_ = sky_.Uniform("uTop");
  skyBottom_ = sky_.Uniform("uBottom");
  particleViewProjection_ = particles_.Uniform("uViewProjection");
  GLint sampleBuffers = 0;
  // Answers for the framebuffer bound now, so the window's must be bound when Finish runs.
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  windowMultisampled_ = sampleBuffers > 0;
  return shadow_.Finish(error);
}

// The order matters: the batches are built from the draw list, their GPU copies must exist before
// GatherUnits points at them, and the shadow pass needs both the casters and the sun's direction.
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
  // With no opaque item in view the map is not updated, and UseLit passes this flag on to the
  // programs.
  shadows_ = shadow_.available() && !drawList_.opaque().empty();
  // Reset before the shadow pass, which is handed the counters; DrawUnit later adds to the indices
  // for the whole frame.
  counts_.shadowDraws = 0;
  counts_.indicesDrawn = 0;
  if (shadows_) shadow_.Update(drawList_, camera, lightDirection_, casters_, viewport_, counts_);
  // Comes after the shadow update so that it sees this frame's light matrix.
  receivers_.Find(drawList_, camera, shadow_.lightViewProjection(), ShadowPass::kResolution, shadows_);
  // Meshes go once in a while: so do their GPU copies.
  if (++frames_ % 300 == 0) {
    meshes_.PruneExpired();
    receivers_.Prune();
  }
}

// Without render settings the ambient colour stays as it was, while a missing sun falls back to
// the default light. The sun's direction must not be zero, as normalizing divides by its length.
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

// Makes batchMeshes_ hold the same keys as the still batches: first drops those that are gone,
// then uploads the new and changed ones. Unchanged batches cost no upload.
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
    // The entry is about to be overwritten, and the old GL objects would leak with it.
    if (it != batchMeshes_.end()) MeshCache::Free(it->second);
    batchMeshes_[key] = MeshCache::Upload(batch.vertices, batch.indices);
  }
  counts_.batches = static_cast<int>(batches.size());
  counts_.items = static_cast<int>(drawList_.items().size());
}

// Fills the three lists from two sources, the merged batches and the loose items not merged into
// one. Casters are picked before the view test, because something outside the view can still throw
// its shadow into it.
void SceneRenderer::GatherUnits(const Camera& camera) {
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  for (const auto& [key, batch] : stillBatches_.batches()) {
    SceneUnit unit;
    // at() throws on an unknown key, so SyncBatches must have run. The pointer survives later
    // insertions, as an unordered_map does not move its elements.
    unit.gpu = &batchMeshes_.at(key);
    unit.shading = batch.shading;
    unit.bounds = batch.bounds;
    // Distance along the view direction, not to the eye: a centre 12 ahead and 5 to the side has
    // depth 12.
    unit.depth = glm::dot(batch.bounds.center - eye, forward);
    unit.state = batch.content;
    unit.still = true;
    // When seenEnd is 0 the unit is still listed, but DrawUnit issues no draw for it.
    unit.count = static_cast<GLsizei>(batch.seenEnd);
    unit.shadowCount = unit.gpu->indexCount;
    if (unit.gpu->indexCount == 0) continue;
    if (batch.shading != MeshShading::Unlit) casters_.push_back(unit);
    if (SceneDrawList::Intersects(viewProjection, batch.bounds)) opaque_.push_back(unit);
  }
  const auto& items = drawList_.items();
  for (size_t index : stillBatches_.loose()) {
    const SceneDrawList::Item& item = items[index];
    SceneUnit unit;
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
  std::sort(opaque_.begin(), opaque_.end(), [](const SceneUnit& a, const SceneUnit& b) {
    // When just one of the two is large, b.large decides: a small unit at depth 40 goes before a
    // large one at depth 5. Otherwise the smaller depth goes first.
    return a.large != b.large ? b.large : a.depth < b.depth;
  });
  std::sort(transparent_.begin(), transparent_.end(),
            [](const SceneUnit& a, const SceneUnit& b) { return a.depth > b.depth; });
}

// Picks the program by shading, corner lighting, haze and shadow, then sets the unit's own
// uniforms. UseLit must have run before, for the frame's values and the depth and culling state.
void SceneRenderer::DrawUnit(const SceneUnit& unit, bool fog, bool shadowed) {
  const bool corners = cornerLighting_ && unit.shading == MeshShading::Lit && unit.gpu->flat;
  counts_.cornerLitDraws += corners;
  const LitPrograms::DrawUniforms* u = lit_.Use(unit.shading, corners, fog, shadowed);
  if (!u) return;
  // The inverse transpose keeps normals square to their surface under uneven scale: stretching x
  // by 2 halves a normal's x.
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(unit.model));
  // A mirrored object turns its triangles' winding around.
  glFrontFace(glm::determinant(glm::mat3(unit.model)) < 0.0f ? GL_CW : GL_CCW);
  glUniformMatrix4fv(u->model, 1, GL_FALSE, glm::value_ptr(unit.model));
  glUniformMatrix3fv(u->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(u->color, 1, glm::value_ptr(unit.color));
  glBindVertexArray(unit.gpu->vao);
  if (unit.count <= 0) return;
  // The null pointer is offset 0 into the index buffer that the vertex array remembers.
  glDrawElements(GL_TRIANGLES, unit.count, GL_UNSIGNED_INT, nullptr);
  counts_.indicesDrawn += unit.count;
}

// Sets the frame's values and GL state for the lit programs. Each pass calls it afresh, since the
// passes between switch programs and turn culling off.
void SceneRenderer::UseLit(const Camera& camera) {
  LitPrograms::Frame f;
  f.viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  f.lightViewProjection = shadow_.lightViewProjection();
  f.lightDirection = lightDirection_;
  f.lightColor = lightColor_;
  f.ambient = ambient_;
  f.eye = camera.transform().position();
  f.fogColor = Horizon(camera.backgroundColor);
  // Light from below is the ambient dimmed and slightly warmed: an ambient of 0.5 gives about
  // 0.31, 0.30, 0.28.
  f.ground = glm::vec3(ambient_) * glm::vec3(0.62f, 0.6f, 0.56f);
  f.shadows = shadows_;
  lit_.Begin(f);
  // Haze only for a perspective view: an orthographic camera stands far off by design.
  fog_ = !camera.orthographic;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadow_.texture());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
}

void SceneRenderer::DrawOpaqueUnit(const Camera& camera, const SceneUnit& unit) {
  // Only a perspective view, which follows the tower and its moving shadows, draws its ground anew
  // every frame. An orthographic one (the island) mostly stands still and its picture is kept in the
  // still layer: there the parts would spare little, and the start would pay for getting more
  // programs ready for its first frame.
  if (!unit.large || camera.orthographic || !receiversInParts_) {
    DrawUnit(unit, fog_, true);
  } else {
    // The painter chooses haze and shadow for each part and calls back into DrawUnit, which
    // selects the program to match.
    receivers_.Draw(
        camera, unit.bounds, lightDirection_, viewport_, fog_,
        [&](bool fog, bool shadowed) { DrawUnit(unit, fog, shadowed); }, counts_, clip_ ? &*clip_ : nullptr);
  }
}

bool SceneRenderer::DrawOpaque(const Camera& camera, bool sky, bool depthReadAfter) {
  counts_.stillLayerUsed = false;
  counts_.stillColorOnly = false;
  counts_.receiverParts = 0;
  counts_.cornerLitDraws = 0;
  const uint64_t key = StillKey(camera, sky);
  // Kept only once the view and the still meshes held for two frames: a drag or a climb, which
  // changes them every frame, is drawn straight away instead of twice.
  const bool keep = key == lastStillKey_ && still_.Prepare(viewport_);
  // If the view stops at frame 10, that frame's key is new and it is drawn directly; frame 11
  // matches, so it renders the layer and copies it; frame 12 just copies.
  lastStillKey_ = key;
  if (keep) {
    if (!still_.Holds(key)) RenderStillLayer(camera, sky, key);
    // Nothing is depth tested against the layer this frame: its colour alone is copied.
    counts_.stillColorOnly = !depthReadAfter && !DrawsOverStillLayer() && !windowMultisampled_;
    // The full restore brings back depth as well, without which moving or see-through things would
    // show through still meshes in front of them.
    if (counts_.stillColorOnly)
      still_.CopyColor();
    else
      still_.Restore(emptyVao_);
    counts_.stillLayerUsed = true;
  }
  UseLit(camera);
  // DrawSky leaves depth writes off, and it may have just run for the layer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // A receiver drawn in several parts counts as one.
  counts_.opaqueDraws = 0;
  for (const SceneUnit& unit : opaque_) {
    if (keep && unit.still) continue;
    DrawOpaqueUnit(camera, unit);
    ++counts_.opaqueDraws;
  }
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  // Without the layer the sky is not drawn here, so the caller is told to draw it.
  return keep && sky;
}

// Sums up what the still picture depends on. Anything new that changes how still units or the sky
// look must be added here, or an outdated layer would go on being shown. Moving units are left out
// because they are drawn over the layer.
uint64_t SceneRenderer::StillKey(const Camera& camera, bool sky) const {
  FrameSignature key;
  key.AddValue(camera.viewMatrix());
  key.AddValue(camera.projectionMatrix());
  key.AddValue(camera.backgroundColor);
  key.AddValue(viewport_);
  key.AddValue(sky);
  key.AddValue(shadow_.lightViewProjection());
  key.AddValue(lightDirection_);
  key.AddValue(lightColor_);
  key.AddValue(ambient_);
  key.AddValue(shadows_);
  key.AddValue(shadow_.key());
  key.AddValue(receiversInParts_);
  key.AddValue(cornerLighting_);
  for (const SceneUnit& unit : opaque_)
    if (unit.still) key.AddValue(unit.state);
  return key.value();
}

void SceneRenderer::RenderStillLayer(const Camera& camera, bool sky, uint64_t key) {
  // The layer is drawn whole, whatever part of the window this frame draws.
  const std::optional<ReceiverParts::Rect> clip = std::exchange(clip_, std::nullopt);
  if (clip) glDisable(GL_SCISSOR_TEST);
  still_.Begin(key);
  UseLit(camera);
  glDisable(GL_BLEND);
  for (const SceneUnit& unit : opaque_)
    if (unit.still) DrawOpaqueUnit(camera, unit);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  // After the meshes, so their depth keeps the sky off the pixels they cover.
  if (sky) DrawSky(camera, viewport_);
  still_.End(viewport_);
  clip_ = clip;
  if (clip) glEnable(GL_SCISSOR_TEST);
  ++counts_.stillLayersDrawn;
}

bool SceneRenderer::DrawsOverStillLayer() const {
  if (!transparent_.empty() || !particleBatch_.vertices().empty()) return true;
  for (const SceneUnit& unit : opaque_)
    if (!unit.still) return true;
  return false;
}

void SceneRenderer::DrawTransparent(const Camera& camera) {
  counts_.transparentDraws = static_cast<int>(transparent_.size());
  if (transparent_.empty()) return;
  UseLit(camera);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Tested against the opaque depth but not written, so one see-through surface never hides
  // another.
  glDepthMask(GL_FALSE);
  for (const SceneUnit& unit : transparent_) DrawUnit(unit, fog_, true);
  // Depth writes go back on because glClear obeys the mask too.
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
  // The vertex array does not bring this binding back, and the uploads below go to whatever buffer
  // is bound.
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  const size_t bytes = vertices.size() * sizeof(ParticleBatch::Vertex);
  if (bytes > particleCapacity_) {
    // Grows at least twofold to make reallocation rare: from 1000 bytes, a need of 1200 gives 2000
    // and a need of 5000 gives 5000. It never shrinks.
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

void SceneRenderer::DrawSky(const Camera& camera, glm::ivec2 viewport) {
  viewport_ = viewport;
  const Color bg = camera.backgroundColor;
  // Higher up the tower the sky deepens.
  const float height = std::clamp(camera.transform().position().y / 150.0f, 0.0f, 1.0f);
  // The pull towards the deep blue runs from 0.15 at height 0 through 0.375 at 75 to 0.6 from 150
  // up.
  const glm::vec3 top =
      glm::mix(glm::vec3(bg) * glm::vec3(0.78f, 0.86f, 0.97f), kDeepSky, 0.15f + 0.45f * height);
  const glm::vec3 bottom = Horizon(bg);
  glEnable(GL_DEPTH_TEST);
  // The sky lies at depth 1, the same as a buffer cleared to 1, so a strict less-than would reject
  // it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  glUniform3f(skyTop_, top.r, top.g, top.b);
  glUniform3f(skyBottom_, bottom.r, bottom.g, bottom.b);
  glBindVertexArray(emptyVao_);
  // The vertex numbers give the corners (-1,-1), (3,-1) and (-1,3), which cover the whole screen.
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace sky
