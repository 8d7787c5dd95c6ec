/*
 * Keeps a colour copy of the window in a framebuffer of its own and moves pixels between the two
 * by blits. Keep makes the storage and takes the first picture; KeepPart and Restore rely on it
 * having succeeded, as they do not check. Framebuffer 0 is the window, bound again after each
 * copy.
 */
#include "backend/screen_copy.h"

#include <cstdint>
#include <utility>

namespace sky {

ScreenCopy::~ScreenCopy() {
  Release();
}

void ScreenCopy::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  fbo_ = 0;
  color_ = 0;
  // No real window has this size, so nothing matches it.
  size_ = glm::ivec2(-1);
}

bool ScreenCopy::Prepare(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) return false;
  if (fbo_ && size_ == size) return true;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
  }
  size_ = size;
  // Fresh storage has undefined contents.
  valid_ = false;
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  const bool complete = RenderableFramebufferComplete();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Its attachment goes with it: the next try makes both anew.
  if (!complete) Release();
  return complete;
}

bool ScreenCopy::Keep(glm::ivec2 size) {
  // Cleared first, so a failed Prepare cannot leave an old picture counted as held.
  valid_ = false;
  if (!Prepare(size)) return false;
  Blit(0, fbo_, Rect{0, 0, size.x, size.y});
  valid_ = true;
  return true;
}

void ScreenCopy::KeepPart(const Rect& part) const {
  Blit(0, fbo_, part);
}

void ScreenCopy::Restore() const {
  Blit(fbo_, 0, Rect{0, 0, size_.x, size_.y});
}

bool ScreenCopy::WindowMatches(const std::vector<Rect>& parts) const {
  if (!valid_ || parts.empty()) return false;
  std::vector<uint8_t>& window = windowPixels_;
  std::vector<uint8_t>& copy = copyPixels_;
  for (const Rect& part : parts) {
    // Four bytes a pixel, so rows need no padding at GL's default pack alignment.
    const size_t bytes = static_cast<size_t>(part.width) * static_cast<size_t>(part.height) * 4;
    window.resize(bytes);
    copy.resize(bytes);
    for (auto [from, into] : {std::pair{GLuint{0}, &window}, std::pair{fbo_, &copy}}) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
      glReadPixels(part.x, part.y, part.width, part.height, GL_RGBA, GL_UNSIGNED_BYTE, into->data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (window != copy) return false;
  }
  return true;
}

// Leaves the scissor test off: a caller that draws clipped must turn it on again.
void ScreenCopy::Blit(GLuint from, GLuint to, const Rect& part) {
  // A plain copy of pixels, whatever the scissor of the frame.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  const int x1 = part.x + part.width, y1 = part.y + part.height;
  // Takes corners, not sizes: 30 by 40 at (10,20) ends at (40,60).
  glBlitFramebuffer(part.x, part.y, x1, y1, part.x, part.y, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace sky
