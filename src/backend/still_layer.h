#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

#include "backend/gl.h"
#include "backend/gl_shader.h"

namespace sky {

// What the still meshes and the sky show while the view holds, kept in a texture pair (colour and
// depth) of the screen's size: a frame copies it back and draws only what moves over it.
class StillLayer {
 public:
  StillLayer() = default;
  StillLayer(const StillLayer&) = delete;
  StillLayer& operator=(const StillLayer&) = delete;
  ~StillLayer();

  bool Init(const char* header, std::string* error);
  // Init in two halves (see GlShader::Start).
  void Start(const char* header);
  bool Finish(std::string* error);

  // Makes the layer `size` large; false when it cannot be had (everything is then drawn every
  // frame, as it would be without the layer). A new size drops what it held.
  bool Prepare(glm::ivec2 size);
  // Whether it holds the picture of `key`.
  bool Holds(uint64_t key) const { return valid_ && key_ == key; }

  // Binds the layer, cleared, for drawing the picture of `key` into; End binds the window again.
  void Begin(uint64_t key);
  void End(glm::ivec2 viewport);

  // Its colour onto the window by a blit: a plain copy of pixels, for frames that depth test nothing
  // against it.
  void CopyColor() const;
  // Its colour and depth onto the window through a shader, depth tested like any mesh.
  void Restore(GLuint emptyVao) const;

 private:
  // Deletes the framebuffer and its attachments.
  void Release();
  GlShader restore_;
  GLint colorUniform_ = -1, depthUniform_ = -1;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
  uint64_t key_ = 0;
  bool valid_ = false;
};

}  // namespace sky
