/*
 * Reads the bound framebuffer into an Image and can save it as a PNG. An empty size gives an empty
 * image without touching GL.
 */
#include "backend/screenshot.h"

#include "backend/gl.h"
#include "platform/core/log.h"

namespace sky {

Image Screenshot::Capture(glm::ivec2 size) {
  Image image;
  if (size.x <= 0 || size.y <= 0) return image;
  image.width = size.x;
  image.height = size.y;
  image.rgba.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  // Rows are packed without padding, as the buffer is sized.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL hands over the bottom row first.
  image.FlipRows();
  // The window is opaque whatever alpha the blending left behind.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool Screenshot::Write(glm::ivec2 size, const std::filesystem::path& path) {
  if (!Capture(size).WritePng(path)) return false;
  Log::Info("Screenshot written to \"" + path.string() + "\".");
  return true;
}

}  // namespace sky
