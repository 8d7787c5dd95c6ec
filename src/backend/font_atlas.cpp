/*
 * Packs the glyphs of two font files into one coverage bitmap and answers lookups by face and
 * character. Load reads the files and has Bake try a small bitmap, then a larger one; Bake fills
 * the pixels, metrics and glyph tables together, and size_ turns non-zero only once both faces are
 * in. Text measuring decodes UTF-8 a character at a time and adds up the advances from those
 * tables. The mip and decoding helpers use no atlas state.
 */
#include "backend/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <glm/common.hpp>
#include <iterator>

namespace sky {
namespace {

// Both ends are included, so a single sign has first equal to last.
struct Range {
  char32_t first, last;
};
// What the labels need: ASCII, Latin-1, Cyrillic, dashes, quotes and a few signs.
constexpr Range kRanges[] = {{0x20, 0x7E},     {0xA0, 0xFF},     {0x400, 0x45F},   {0x2010, 0x2027},
                             {0x2030, 0x203A}, {0x20AC, 0x20AC}, {0x20BD, 0x20BD}, {0x2116, 0x2116},
                             {0x2190, 0x2193}, {0x2212, 0x2212}, {0x221E, 0x221E}, {0x25A0, 0x25A0},
                             {0x25B2, 0x25B2}, {0x25B6, 0x25B6}, {0x25BC, 0x25BC}, {0x25CF, 0x25CF},
                             {0x2605, 0x2605}, {0x261D, 0x261D}, {0x261F, 0x261F}, {0x2665, 0x2665},
                             {0x266A, 0x266B}, {0x2699, 0x2699}, {0x2713, 0x2714}};
constexpr int kPadding = 4;  // room for the blurred mip levels between glyphs

// An unreadable file and an empty one both give an empty vector, which is what Load tests for.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

FontAtlas::Baked FontAtlas::BakeDefault() {
  Baked baked;
  baked.atlas.Load(DefaultPath(Face::Regular), DefaultPath(Face::Bold), &baked.error);
  return baked;
}

std::string FontAtlas::DefaultPath(Face face) {
  return face == Face::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                            : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath, std::string* error) {
  std::vector<std::vector<unsigned char>> files{ReadFile(regularPath), ReadFile(boldPath)};
  if (files[0].empty()) {
    if (error) *error = "the font \"" + regularPath + "\" cannot be read";
    return false;
  }
  // Bake reads two entries, so a missing bold face becomes a copy of the regular data.
  if (files[1].empty()) files[1] = files[0];
  // Packing fails when the glyphs do not fit, so the taller bitmap is tried only after the smaller
  // one has failed.
  for (const glm::ivec2 size : {glm::ivec2(2048, 1024), glm::ivec2(2048, 2048)}) {
    if (Bake(files, size)) return true;
  }
  if (error) *error = "the font \"" + regularPath + "\" cannot be baked";
  return false;
}

// Packs both faces through one pack context, so their glyphs share the bitmap without overlapping.
// On failure in either face the pixels, size and glyph tables are emptied, ready for another try.
bool FontAtlas::Bake(const std::vector<std::vector<unsigned char>>& files, glm::ivec2 size) {
  // Zero keeps loaded() false until the whole bake has succeeded.
  size_ = glm::ivec2(0);
  pixels_.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, pixels_.data(), size.x, size.y, 0, kPadding, nullptr)) {
    pixels_.clear();
    return false;
  }
  bool ok = true;
  for (size_t face = 0; face < 2 && ok; ++face) {
    stbtt_fontinfo info;
    const unsigned char* data = files[face].data();
    if (!stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
      ok = false;
      break;
    }
    std::vector<int> codepoints;
    for (const Range& r : kRanges)
      for (char32_t c = r.first; c <= r.last; ++c)
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0) codepoints.push_back(static_cast<int>(c));
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = kBakeSize;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    if (!stbtt_PackFontRanges(&pack, data, 0, &range, 1)) {
      ok = false;
      break;
    }
    // The same pixel height as the packing above, so that ascent and descent are in the units of
    // the glyph boxes and advances.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    metrics_[face] = Metrics{static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale};
    glyphs_[face].clear();
    const glm::vec2 texel(1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
    // packed[i] belongs to codepoints[i]: the packer writes its results in the order of the list.
    // Its corners are in bitmap pixels, and texel turns them into 0..1 texture coordinates.
    for (size_t i = 0; i < codepoints.size(); ++i) {
      const stbtt_packedchar& p = packed[i];
      Glyph g;
      g.uvMin = glm::vec2(p.x0, p.y0) * texel;
      g.uvMax = glm::vec2(p.x1, p.y1) * texel;
      g.quadMin = glm::vec2(p.xoff, p.yoff);
      g.quadMax = glm::vec2(p.xoff2, p.yoff2);
      g.advance = p.xadvance;
      glyphs_[face][static_cast<char32_t>(codepoints[i])] = g;
    }
  }
  stbtt_PackEnd(&pack);
  if (!ok) {
    pixels_.clear();
    size_ = glm::ivec2(0);
    for (auto& g : glyphs_) g.clear();
    return false;
  }
  size_ = size;
  return true;
}

bool FontAtlas::Has(Face face, char32_t codepoint) const {
  return glyphs_[Index(face)].count(codepoint) != 0;
}

// The reference points into the glyph table or at empty_, so another Load may invalidate it. With
// neither the character nor '?' present, as before a load, the result has no area and no advance.
const FontAtlas::Glyph& FontAtlas::Get(Face face, char32_t codepoint) const {
  const auto& glyphs = glyphs_[Index(face)];
  if (auto it = glyphs.find(codepoint); it != glyphs.end()) return it->second;
  if (auto it = glyphs.find(U'?'); it != glyphs.end()) return it->second;
  return empty_;
}

float FontAtlas::Width(Face face, std::string_view utf8) const {
  float width = 0.0f;
  // NextCodepoint moves i by at least one byte, malformed input included, so the loop ends.
  for (size_t i = 0; i < utf8.size();) width += Get(face, NextCodepoint(utf8, i)).advance;
  return width;
}

std::vector<uint8_t> FontAtlas::HalfSize(const std::vector<uint8_t>& coverage, glm::ivec2 size) {
  const glm::ivec2 half = glm::max(size / 2, glm::ivec2(1));
  std::vector<uint8_t> out(static_cast<size_t>(half.x) * static_cast<size_t>(half.y));
  // Too little input gives a zeroed result of the halved size rather than a read past the end.
  if (size.x <= 0 || size.y <= 0 ||
      coverage.size() < static_cast<size_t>(size.x) * static_cast<size_t>(size.y))
    return out;
  const auto at = [&](int x, int y) {
    return static_cast<unsigned>(
        coverage[static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)]);
  };
  for (int y = 0; y < half.y; ++y) {
    // The clamp matters for a side of 1, where half is also 1: row 0 is then read twice instead of
    // reaching for row 1.
    const int y0 = std::min(2 * y, size.y - 1), y1 = std::min(2 * y + 1, size.y - 1);
    for (int x = 0; x < half.x; ++x) {
      const int x0 = std::min(2 * x, size.x - 1), x1 = std::min(2 * x + 1, size.x - 1);
      const unsigned sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
      // Adding 2 rounds to nearest: texels 1, 1, 0, 0 sum to 2 and give 1, while a sum of 1 gives
      // 0.
      out[static_cast<size_t>(y) * static_cast<size_t>(half.x) + static_cast<size_t>(x)] =
          static_cast<uint8_t>((sum + 2) / 4);
    }
  }
  return out;
}

// Needs i < utf8.size(), as the lead byte is read at once. The lead byte sets the length, and each
// following byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29 gives 0xE9.
char32_t FontAtlas::NextCodepoint(std::string_view utf8, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(utf8[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // Checked before the loop, which would otherwise read past the end of a sequence cut short.
  if (i + static_cast<size_t>(length) > utf8.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + static_cast<size_t>(k));
    if ((next & 0xC0) != 0x80) {
      // Moving one byte, not the whole length, lets the byte that broke the sequence be read as a
      // start of its own.
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms and surrogates are malformed too.
  static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  // kMinimum is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must reach,
  // and is refused.
  if (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<size_t>(length);
  return c;
}

}  // namespace sky
