#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "backend/gl.h"
#include "backend/receiver_parts.h"

namespace sky {

// A copy of the last frame drawn, for frames that change only in a small part of the screen (a
// hint's bob, a caret): such a frame puts the copy back, draws only its changed part over it and
// keeps that part in the copy. The window's own picture after a swap is not to be relied on.
class ScreenCopy {
 public:
  using Rect = ReceiverParts::Rect;

  ScreenCopy() = default;
  ScreenCopy(const ScreenCopy&) = delete;
  ScreenCopy& operator=(const ScreenCopy&) = delete;
  ~ScreenCopy();

  // Whether it holds the last frame of a window of `size`.
  bool Holds(glm::ivec2 size) const { return valid_ && size_ == size; }
  // Copies the whole window's picture (of `size`); false when no copy can be had.
  bool Keep(glm::ivec2 size);
  // Copies that part of the window's picture into the copy.
  void KeepPart(const Rect& part) const;
  // Puts the whole copy back into the window.
  void Restore() const;
  // Whether the window still shows the copy in these parts (where the last frames changed): where a
  // driver hands back the last frame after a swap, the copy need not be put back. Read back pixel
  // for pixel, so an older, cleared or undefined picture never passes.
  bool WindowMatches(const std::vector<Rect>& parts) const;
  // Forgets what it holds.
  void Drop() { valid_ = false; }

 private:
  // Deletes the framebuffer and its attachments.
  void Release();
  bool Prepare(glm::ivec2 size);
  static void Blit(GLuint from, GLuint to, const Rect& part);

  GLuint fbo_ = 0, color_ = 0;
  // Kept from frame to frame: a buffer this large would be mapped and unmapped each time.
  mutable std::vector<uint8_t> windowPixels_, copyPixels_;
  glm::ivec2 size_{0};
  bool valid_ = false;
};

}  // namespace sky
