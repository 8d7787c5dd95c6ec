#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <string>

#include "backend/font_atlas.h"
#include "backend/gl.h"
#include "backend/gl_shader.h"
#include "backend/ui_draw_list.h"
#include "backend/ui_draw_runs.h"

namespace sky {

class World;

// Draws the UI draw list: one vertex upload a frame; the backdrop behind the scene, the rest over it,
// as runs of rounded edges, of plain insides and of glyphs (from the font atlas), each kind with its
// own program (software GL runs both sides of a branch for every pixel).
class UiRenderer {
 public:
  UiRenderer() = default;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  // Takes the baked font; without it the UI still draws, with no texts.
  bool Init(const char* shaderHeader, FontAtlas font, std::string* error);
  // Init in two halves (see GlShader::Start).
  void Start(const char* shaderHeader, FontAtlas font);
  bool Finish(std::string* error);

  // Gathers this frame's UI and uploads it.
  void Prepare(const World& world, glm::ivec2 viewport, double seconds);
  // Behind the scene: with `behindScene`, on the far plane, where no opaque mesh is drawn.
  void DrawBackdrop(bool behindScene);
  void DrawOverlay();
  // Marks in the depth buffer where the overlay's opaque rectangles will hide the scene.
  void DrawOccluders();

  const UiDrawList& drawList() const { return drawList_; }
  const UiDrawRuns& runs() const { return runs_; }
  // See UiDrawRuns::Build (tests compare both ways).
  void SetPlainInsides(bool on) { plainInsides_ = on; }

 private:
  void DrawRange(size_t first, size_t count, bool behindScene);
  void UploadAtlas();

  struct Program {
    GlShader shader;
    GLint screen = -1, atlas = -1, depth = -1;
  };
  std::array<Program, 3> programs_;  // by UiDrawRuns::Shading: rounded, plain, glyphs
  GLuint vao_ = 0, buffer_ = 0, atlas_ = 0;
  size_t capacity_ = 0;
  glm::ivec2 viewport_{1, 1};
  FontAtlas font_;
  UiDrawList drawList_;
  UiDrawRuns runs_;
  bool plainInsides_ = true;
};

}  // namespace sky
