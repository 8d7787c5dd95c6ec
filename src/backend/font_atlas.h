#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sky {

// The UI's glyphs: a regular and a bold TrueType face baked once into one 8-bit coverage bitmap
// (stb_truetype), with each glyph's place in it and its metrics. Covers Latin with Latin-1,
// Cyrillic, and the punctuation and signs the game's labels use; other characters show as '?'.
// Metrics are in bake pixels: a line of the face is kBakeSize pixels from ascent to descent.
class FontAtlas {
 public:
  enum class Face { Regular = 0, Bold = 1 };
  struct Glyph {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    // The glyph's box from the pen on the baseline, y growing downward.
    glm::vec2 quadMin{0.0f}, quadMax{0.0f};
    float advance = 0.0f;
  };
  static constexpr float kBakeSize = 56.0f;

  static std::string DefaultPath(Face face);

  // The game's two faces baked (Load on the default paths), `error` filled when that failed. Plain
  // CPU work on no shared state: the windowed start runs it on a thread of its own while the window
  // and its GL context open.
  struct Baked;
  static Baked BakeDefault();

  // Bakes both faces; a missing bold face falls back to the regular one. False, with `error`, when
  // the regular face cannot be read or baked.
  bool Load(const std::string& regularPath, const std::string& boldPath, std::string* error);
  bool loaded() const { return size_.x > 0; }

  glm::ivec2 size() const { return size_; }
  // The coverage bitmap, until it is taken: the glyphs' metrics stay, the texture needs it no more.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t> TakePixels() { return std::exchange(pixels_, {}); }

  // The glyph of a character, or that of '?' when the face lacks it.
  const Glyph& Get(Face face, char32_t codepoint) const;
  bool Has(Face face, char32_t codepoint) const;
  float ascent(Face face) const { return metrics_[Index(face)].ascent; }
  // Below the baseline: negative.
  float descent(Face face) const { return metrics_[Index(face)].descent; }

  // Width of a UTF-8 text in bake pixels (one line: breaks are not looked at).
  float Width(Face face, std::string_view utf8) const;

  // The next mip level of a coverage bitmap: half the size in each direction (at least 1), each
  // texel the rounded mean of the 2x2 block above it (clamped at an odd edge). Made on the CPU:
  // software GL takes far longer to make the levels itself.
  static std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& coverage, glm::ivec2 size);

  // The next character of UTF-8 text at `i`, moving `i` past it; a malformed sequence gives U+FFFD
  // and moves one byte.
  static char32_t NextCodepoint(std::string_view utf8, size_t& i);

 private:
  struct Metrics {
    float ascent = 0.0f, descent = 0.0f;
  };
  static size_t Index(Face face) { return static_cast<size_t>(face); }
  bool Bake(const std::vector<std::vector<unsigned char>>& files, glm::ivec2 size);

  glm::ivec2 size_{0, 0};
  std::vector<uint8_t> pixels_;
  std::unordered_map<char32_t, Glyph> glyphs_[2];
  Metrics metrics_[2];
  Glyph empty_;
};

struct FontAtlas::Baked {
  FontAtlas atlas;
  std::string error;
};

}  // namespace sky
