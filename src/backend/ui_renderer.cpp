/*
 * Builds three programs from one shader source, uploads a frame's UI vertices and draws them in
 * two parts, backdrop and overlay. Start creates the programs, the vertex layout and the atlas
 * texture; Finish has to succeed before a draw, because it looks up the uniforms that the draws
 * set. Prepare comes first in a frame: it builds the draw list, turns it into runs and fills one
 * shared buffer, which the draw methods then index by the counts kept in runs_ and drawList_. All
 * of this needs the GL context to be current.
 */
#include "backend/ui_renderer.h"

#include <algorithm>
#include <glm/common.hpp>
#include <vector>

#include "platform/core/world.h"

namespace sky {
namespace {

// Maps screen pixels to clip space: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 =
// -0.5. uDepth is the clip z of the whole draw, so -1 is the near plane and 1 the far one.
const char* kVertex = R"(
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
in vec2 aLocal;
in vec3 aShape;
uniform vec2 uScreen;
uniform float uDepth;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";

// By UiDrawRuns::Shading: a rounded edge (SHADING 0) takes its coverage from the distance to the
// rectangle's edge, which gives a one-pixel soft border; a plain inside (1) is covered whole; a glyph
// (2) takes its coverage from the atlas.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
#if SHADING == 1
  fragColor = vColor;
#else
#if SHADING == 2
  float a = texture(uAtlas, vUv).r;
#else
  vec2 q = abs(vLocal) - vShape.xy + vShape.z;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
  float a = clamp(0.5 - d, 0.0, 1.0);
#endif
  a *= vColor.a;
  if (a <= 0.002) discard;
  fragColor = vec4(vColor.rgb, a);
#endif
}
)";

}  // namespace

UiRenderer::~UiRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (atlas_) glDeleteTextures(1, &atlas_);
}

bool UiRenderer::Init(const char* header, FontAtlas font, std::string* error) {
  Start(header, std::move(font));
  return Finish(error);
}

// Stops at the first program that fails, which leaves the later ones without uniform locations. A
// uniform that a variant does not use, such as uAtlas in the plain one, gets location -1, and GL
// ignores values set there.
bool UiRenderer::Finish(std::string* error) {
  for (Program& p : programs_) {
    if (!p.shader.Finish(error)) return false;
    p.screen = p.shader.Uniform("uScreen");
    p.atlas = p.shader.Uniform("uAtlas");
    p.depth = p.shader.Uniform("uDepth");
  }
  return true;
}

void UiRenderer::Start(const char* header, FontAtlas font) {
  for (size_t shading = 0; shading < programs_.size(); ++shading) {
    // The index doubles as the UiDrawRuns::Shading value, so the enum's order, the SHADING
    // branches of the fragment shader and programs_ must change together. The header has to end
    // with a newline, since a #define must start its own line.
    const std::string variant = std::string(header) + "#define SHADING " + std::to_string(shading) + "\n";
    programs_[shading].shader.Start(variant.c_str(), kVertex, kFragment);
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  // The vertex array records this buffer in each attribute pointer below, so the draws bind only
  // the vertex array. Prepare may give the buffer new storage later, because its name stays the
  // same.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  using V = UiDrawList::Vertex;
  constexpr GLsizei stride = sizeof(V);
  const auto attribute = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attribute(GlShader::kPosition, 2, offsetof(V, position));
  attribute(GlShader::kUv, 2, offsetof(V, uv));
  attribute(GlShader::kColor, 4, offsetof(V, color));
  attribute(GlShader::kLocal, 2, offsetof(V, local));
  attribute(GlShader::kShape, 3, offsetof(V, shape));
  glBindVertexArray(0);
  font_ = std::move(font);
  // Without a font atlas_ stays 0, and DrawRange then binds no texture.
  if (font_.loaded()) UploadAtlas();
}

void UiRenderer::UploadAtlas() {
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // The atlas rows are packed at one byte a pixel; with GL's default alignment of 4, a width that
  // is not a multiple of 4 would be read askew.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Labels are drawn well below the bake size on a phone: mip levels keep them from shimmering.
  glm::ivec2 size = font_.size();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, font_.pixels().data());
  std::vector<uint8_t> level = font_.pixels();
  // The chain must reach 1x1 or the mipmapped filter below finds the texture incomplete. An 8x2
  // atlas gives 4x1, 2x1 and 1x1: the max keeps the shorter side from falling to 0. HalfSize takes
  // the size of the level it reads, so size is halved after it.
  for (GLint index = 1; size.x > 1 || size.y > 1; ++index) {
    level = FontAtlas::HalfSize(level, size);
    size = glm::max(size / 2, glm::ivec2(1));
    glTexImage2D(GL_TEXTURE_2D, index, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void UiRenderer::Prepare(const World& world, glm::ivec2 viewport, double seconds) {
  viewport_ = viewport;
  drawList_.Build(world, &font_, seconds);
  runs_.Build(drawList_, plainInsides_);
  const auto& vertices = runs_.vertices();
  const auto& occluders = drawList_.occluders();
  if (vertices.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // The occluders go after the vertices in the same buffer.
  const size_t bytes = vertices.size() * sizeof(UiDrawList::Vertex);
  const size_t occluderBytes = occluders.size() * sizeof(UiDrawList::Vertex);
  if (bytes + occluderBytes > capacity_) {
    // Growing to at least double keeps reallocations rare: with 1000 bytes held, a need of 1200
    // gives 2000, and a need of 5000 gives 5000. The old contents may be lost, as both parts are
    // written again below.
    capacity_ = std::max(bytes + occluderBytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  if (!occluders.empty())
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(bytes), static_cast<GLsizeiptr>(occluderBytes),
                    occluders.data());
}

void UiRenderer::DrawOccluders() {
  const size_t count = drawList_.occluders().size();
  if (count == 0) return;
  // Depth only, on the near plane: the scene and the backdrop fail the depth test there. The plain
  // program: the rounded one drops every pixel of these colourless rectangles, which then marked
  // nothing.
  const Program& p = programs_[static_cast<size_t>(UiDrawRuns::Shading::Plain)];
  p.shader.Use();
  glUniform2f(p.screen, static_cast<float>(std::max(viewport_.x, 1)),
              static_cast<float>(std::max(viewport_.y, 1)));
  glUniform1f(p.depth, -1.0f);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // GL writes depth only while the depth test is enabled, so it is on with GL_ALWAYS, which lets
  // these rectangles overwrite whatever depth is there.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  // Prepare put the occluders straight after the run vertices, so their first index is the number
  // of those vertices.
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs_.vertices().size()), static_cast<GLsizei>(count));
  glBindVertexArray(0);
  // Left masked, colour would be missing from the draws that follow.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LEQUAL);
}

void UiRenderer::DrawBackdrop(bool behindScene) {
  DrawRange(0, runs_.backdropCount(), behindScene);
}

void UiRenderer::DrawOverlay() {
  DrawRange(runs_.backdropCount(), runs_.vertices().size() - runs_.backdropCount(), false);
}

// Draws the parts of the runs that fall in [first, first + count), blended over what is already
// there and without writing depth.
void UiRenderer::DrawRange(size_t first, size_t count, bool behindScene) {
  if (count == 0) return;
  if (behindScene) {
    glEnable(GL_DEPTH_TEST);
    // At depth 1 the backdrop equals a depth buffer cleared to 1; GL_LESS would reject it there.
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Uniform values belong to a program, so each one needs its own copy. The max with 1 keeps the
  // vertex shader from dividing by a zero viewport.
  for (const Program& p : programs_) {
    p.shader.Use();
    glUniform2f(p.screen, static_cast<float>(std::max(viewport_.x, 1)),
                static_cast<float>(std::max(viewport_.y, 1)));
    glUniform1f(p.depth, behindScene ? 1.0f : 0.0f);
    glUniform1i(p.atlas, 0);
  }
  glBindVertexArray(vao_);
  // The loop above left the last program in use; starting from it avoids a needless switch.
  const Program* current = &programs_.back();
  const size_t last = first + count;
  for (const UiDrawRuns::Run& run : runs_.runs()) {
    // With a backdrop of 12 vertices, a run starting at 12 gives begin 12 and end 12 for the
    // backdrop and is skipped; the overlay draws it.
    const size_t begin = std::max(run.first, first), end = std::min(run.first + run.count, last);
    if (begin >= end) continue;
    const Program* wanted = &programs_[static_cast<size_t>(run.shading)];
    if (wanted != current) {
      wanted->shader.Use();
      current = wanted;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(begin), static_cast<GLsizei>(end - begin));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // A later depth clear would do nothing with the mask still off.
  glDepthMask(GL_TRUE);
}

}  // namespace sky
