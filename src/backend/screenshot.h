#pragma once

#include <filesystem>
#include <glm/vec2.hpp>

#include "backend/image.h"

namespace sky {

// Pictures of what the window shows: the back buffer read after drawing and before the swap.
class Screenshot {
 public:
  // The drawn frame, rows from the top down.
  static Image Capture(glm::ivec2 drawableSize);
  // Captures and writes a PNG; false, with an error line, when it cannot be written.
  static bool Write(glm::ivec2 drawableSize, const std::filesystem::path& path);
};

}  // namespace sky
