#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sky {

// An RGBA picture, 8 bits a channel, rows from the top down (as PNG files keep them).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at column x of row y counted from the top.
  glm::u8vec4 At(int x, int y) const;

  // Reverses the row order: GL reads the bottom row first.
  void FlipRows();

  // False, with an error line, when the file cannot be written.
  bool WritePng(const std::filesystem::path& path) const;
  // The PNG file's bytes; empty, with an error line, when there is no picture.
  std::string EncodePng() const;
  // Nothing, with an error line, when the file is missing or no picture.
  static std::optional<Image> ReadPng(const std::filesystem::path& path);
};

}  // namespace sky
