#include "backend/still_layer.h"

namespace sky {
namespace {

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

}  // namespace

StillLayer::~StillLayer() {
  Release();
}

void StillLayer::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteTextures(1, &depth_);
  fbo_ = 0;
  color_ = 0;
  depth_ = 0;
  size_ = glm::ivec2(-1);
}

bool StillLayer::Init(const char* header, std::string* error) {
  Start(header);
  return Finish(error);
}

void StillLayer::Start(const char* header) {
  restore_.Start(header, kScreenVertex, kRestoreFragment);
}

bool StillLayer::Finish(std::string* error) {
  if (!restore_.Finish(error)) return false;
  colorUniform_ = restore_.Uniform("uColor");
  depthUniform_ = restore_.Uniform("uDepth");
  return true;
}

bool StillLayer::Prepare(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) return false;
  if (fbo_ && size_ == size) return true;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &color_);
    glGenTextures(1, &depth_);
  }
  size_ = size;
  valid_ = false;
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.x, size.y, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const bool complete = RenderableFramebufferComplete();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Its attachments go with it: the next try makes all three anew.
  if (!complete) {
    Release();
    return false;
  }
  return true;
}

void StillLayer::Begin(uint64_t key) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_.x, size_.y);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  key_ = key;
  valid_ = true;
}

void StillLayer::End(glm::ivec2 viewport) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewport.x, viewport.y);
}

void StillLayer::CopyColor() const {
  // The shader copy with its depth write costs about one and a half full-screen quads in software.
  // The copy also covers the UI's opaque panels, which the overlay then paints over as every frame;
  // their depth, written before, is untouched.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void StillLayer::Restore(GLuint emptyVao) const {
  // Under the UI's opaque panels nothing is copied.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  restore_.Use();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glUniform1i(colorUniform_, 0);
  glUniform1i(depthUniform_, 1);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace sky
