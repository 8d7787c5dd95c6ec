/*
 * Keeps a depth texture of the scene as the light sees it and redraws it only when its key
 * changes. Start creates the GL objects and Finish collects the program, so both must run in that
 * order, with a GL context current, before Update. Update fits the matrix, hashes it with the
 * items it covers and renders when the hash is new. All three steps share that matrix, which is
 * why the fit comes first.
 */
#include "backend/shadow_pass.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "backend/frame_signature.h"
#include "backend/shadow_fit.h"
#include "backend/still_batches.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace sky {
namespace {

const char* kDepthVertex = R"(
in vec3 aPosition;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

}  // namespace

ShadowPass::~ShadowPass() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowPass::Init(const char* header, std::string* error) {
  Start(header);
  return Finish(error);
}

void ShadowPass::Start(const char* header) {
  depth_.Start(header, kDepthVertex, kDepthFragment);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kResolution, kResolution, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns the result of comparing a reference depth with the stored one, not the depth
  // itself; linear filtering can then blend neighbouring results into a softer edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  // Checked while the framebuffer is still bound; Finish only reads the answer.
  complete_ = RenderableFramebufferComplete();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ShadowPass::Finish(std::string* error) {
  if (!depth_.Finish(error)) return false;
  mvp_ = depth_.Uniform("uMvp");
  if (!complete_) {
    if (error) *error = "the shadow map framebuffer is incomplete";
    fbo_ = 0;
  }
  return true;
}

void ShadowPass::Update(const SceneDrawList& list, const Camera& camera, glm::vec3 lightDirection,
                        const std::vector<SceneUnit>& casters, glm::ivec2 viewport, DrawCounts& counts) {
  Fit(list, camera, lightDirection);
  // A still scene under a still sun casts the same shadows: the map of the last frame holds.
  const uint64_t key = KeyOf(list);
  // key_ starts at 0, which a hash could equal, so valid_ forces the first drawing.
  if (valid_ && key == key_) return;
  Render(casters, viewport, counts);
  key_ = key;
  valid_ = true;
  ++counts.shadowMapsDrawn;
}

void ShadowPass::Fit(const SceneDrawList& list, const Camera& camera, glm::vec3 lightDirection) {
  // The map covers the things near the eye that are small enough to throw a shadow worth seeing
  // (blocks, the drone, trees), not the ground or the far skyline, which only receive: its texels
  // then go where the eye looks.
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  Bounds focus;
  bool empty = true;
  for (size_t index : list.opaque()) {
    const SceneDrawList::Item& item = list.items()[index];
    if (StillBatches::IsLarge(item) || item.shading == MeshShading::Unlit) continue;
    // Depth is measured along the view direction, not as a straight distance: a centre 41 units
    // ahead is left out, while one 5 units behind the eye (depth -5) still counts.
    const float depth = glm::dot(item.worldBounds.center - eye, forward);
    if (depth > kDistance) continue;
    if (empty) {
      focus = item.worldBounds;
      empty = false;
    } else {
      focus.Encapsulate(item.worldBounds);
    }
  }
  std::array<glm::vec3, 8> corners;
  if (empty) {
    corners = ShadowFit::ViewSlice(camera, camera.nearClip, std::min(camera.farClip, kDistance));
  } else {
    // Each bit of i picks the low or high side of one axis: i = 5 (binary 101) gives hi.x, lo.y,
    // hi.z.
    const glm::vec3 lo = focus.Min(), hi = focus.Max();
    for (int i = 0; i < 8; ++i)
      corners[static_cast<size_t>(i)] =
          glm::vec3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
  }
  lightViewProjection_ =
      ShadowFit::LightViewProjection(corners, list.sceneBounds(), lightDirection, kResolution);
}

uint64_t ShadowPass::KeyOf(const SceneDrawList& list) const {
  // From the items, not the draws: merging still meshes into batches changes no shadow.
  FrameSignature key;
  key.AddValue(lightViewProjection_);
  for (const SceneDrawList::Item& item : list.items()) {
    // Large and unlit items are skipped as in Fit; one outside the map is skipped too, so its own
    // state adds nothing to the key.
    if (StillBatches::IsLarge(item) || item.shading == MeshShading::Unlit) continue;
    if (!SceneDrawList::Intersects(lightViewProjection_, item.worldBounds)) continue;
    key.AddValue(StillBatches::StateOf(item));
  }
  return key.value();
}

void ShadowPass::Render(const std::vector<SceneUnit>& casters, glm::ivec2 viewport, DrawCounts& counts) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, kResolution, kResolution);
  glDepthMask(GL_TRUE);
  // glClear obeys both the depth mask and the scissor, so depth writes go on before it and the
  // scissor after it; otherwise the border would keep old depths.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths a little away from the light, more on steep slopes, to keep lit
  // surfaces from shadowing themselves.
  glPolygonOffset(2.0f, 4.0f);
  // The outermost texels stay cleared (lit): a lookup beside the map clamps onto them.
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, kResolution - 2, kResolution - 2);
  depth_.Use();
  for (const SceneUnit& unit : casters) {
    if (!SceneDrawList::Intersects(lightViewProjection_, unit.bounds)) continue;
    const glm::mat4 mvp = lightViewProjection_ * unit.model;
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    glBindVertexArray(unit.gpu->vao);
    if (unit.shadowCount > 0) {
      glDrawElements(GL_TRIANGLES, unit.shadowCount, GL_UNSIGNED_INT, nullptr);
      counts.indicesDrawn += unit.shadowCount;
    }
    ++counts.shadowDraws;
  }
  // Culling stays disabled and the depth state stays as set above; code that draws next must set
  // its own.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewport.x, viewport.y);
}

}  // namespace sky
