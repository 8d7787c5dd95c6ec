#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/partial_redraw.h"
#include "backend/scene_renderer.h"
#include "backend/ui_renderer.h"

namespace sky {

class World;

// Draws one frame of the world into the current GL framebuffer: the sky (unless an opaque backdrop
// hides it anyway: software GL pays for every pixel), the backdrop canvases, the 3D scene through the
// main camera with its shadows, the particles, and the UI over all of it.
// Without a camera the screen is the backdrop colour and the UI.
class Renderer {
 public:
  // Null, with the reason, when a shader does not build on this context. The font comes baked
  // (FontAtlas::BakeDefault); one that failed leaves the labels out, with an error line.
  static std::unique_ptr<Renderer> Create(const char* shaderHeader, FontAtlas::Baked font,
                                          std::string* error);
  // Create in steps, for a start in steps: the scene's programs started (with `allPrograms`, every
  // one the meshes may use), then the UI's with the font; Finish then asks whether they built (see
  // GlShader::Start), late enough that the answers are ready. Nothing is drawn before Finish.
  static std::unique_ptr<Renderer> StartScene(const char* shaderHeader, bool allPrograms);
  void StartUi(const char* shaderHeader, FontAtlas::Baked font);
  bool Finish(std::string* error);

  // Draws the frame; true when it did. With keepUnchanged a frame that would show exactly what the
  // last one showed is not drawn at all (false): what is on screen already is that frame. With
  // `inParts` as well (while the picture changes seldom), each frame drawn is kept in a copy, and a
  // frame whose scene is the same as the last one's and whose UI changed only in a small part (a
  // hint's bob) draws only that part over the copy.
  bool Draw(const World& world, glm::ivec2 drawableSize, bool keepUnchanged = false, bool inParts = false);

  // Whether the last frame drawn was drawn in part.
  bool lastFrameInPart() const { return part_.has_value(); }

  const SceneRenderer& scene() const { return scene_; }
  SceneRenderer& scene() { return scene_; }
  const UiRenderer& ui() const { return ui_; }
  UiRenderer& ui() { return ui_; }

  // Whether the last frame showed something else than the frame before it (the first frame always
  // does): what the windowed loop's idle pacing watches.
  bool lastFrameChanged() const { return changed_; }

 private:
  Renderer() = default;
  void NoteSignature(uint64_t scene, uint64_t ui, glm::ivec2 size);
  void DrawLayers(const Camera* camera, glm::ivec2 size);

  std::string fontError_;  // the baked font's, logged by Finish
  uint64_t sceneSignature_ = 0, uiSignature_ = 0;
  bool sceneChanged_ = true;
  PartialRedraw partial_;
  std::optional<PartialRedraw::Part> part_;
  glm::ivec2 size_{0};
  bool drawnBefore_ = false;
  bool changed_ = true;

  SceneRenderer scene_;
  UiRenderer ui_;
};

}  // namespace sky
