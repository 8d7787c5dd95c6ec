#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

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
  // Null, with the reason, when a shader does not build on this context.
  static std::unique_ptr<Renderer> Create(const char* shaderHeader, std::string* error);

  void Draw(const World& world, glm::ivec2 drawableSize);

  const SceneRenderer& scene() const { return scene_; }
  const UiRenderer& ui() const { return ui_; }

 private:
  Renderer() = default;

  SceneRenderer scene_;
  UiRenderer ui_;
};

}  // namespace sky
