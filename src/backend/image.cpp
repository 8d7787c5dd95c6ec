/*
 * Moves pictures between memory and PNG through stb, as tightly packed rows of four bytes a pixel.
 * The methods share one rule: rgba holds exactly width * height * 4 bytes. ReadPng sets a picture
 * up that way, the two writers check it, and At and FlipRows rely on it.
 */
#include "backend/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"

namespace sky {

// Outside the picture it gives transparent black. In a picture 4 wide, the pixel at (1, 2) starts
// at byte (2 * 4 + 1) * 4 = 36.
glm::u8vec4 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return glm::u8vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

void Image::FlipRows() {
  if (empty()) return;
  const size_t stride = static_cast<size_t>(width) * 4;
  // The two rows walk toward each other: of 5 rows, 0 and 4 swap, then 1 and 3, and row 2 stays.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(top) * stride),
                     rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(top + 1) * stride),
                     rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(bottom) * stride));
  }
}

bool Image::WritePng(const std::filesystem::path& path) const {
  // stb gets a bare pointer and goes by the sizes, so a shorter buffer would be read past its end.
  if (empty() || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("Screenshot \"" + path.string() + "\": there is no picture to write.");
    return false;
  }
  if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("Screenshot \"" + path.string() + "\" cannot be written.");
    return false;
  }
  return true;
}

std::string Image::EncodePng() const {
  std::string png;
  if (empty() || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("A picture to share is empty.");
    return png;
  }
  // stb takes a plain C function, so the lambda captures nothing and the string reaches it through
  // the context pointer.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    Log::Error("A picture to share cannot be made.");
    // An empty string is the sign of failure, so no partial output may remain.
    png.clear();
  }
  return png;
}

std::optional<Image> Image::ReadPng(const std::filesystem::path& path) {
  int w = 0, h = 0, channels = 0;
  // The 4 asks for four channels whatever the file has; its own count lands in channels.
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("Picture \"" + path.string() + "\" cannot be read.");
    return std::nullopt;
  }
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace sky
