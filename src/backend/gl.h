#pragma once

// The OpenGL ES 3.0 functions the backend draws with: from libepoxy on a desktop, from the browser's
// WebGL2 in the web build. Include this before SDL, never SDL_opengl.h.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace sky {

// Whether the bound framebuffer, of an RGBA8 colour and a DEPTH_COMPONENT24 depth (either or both) of one
// size, is complete. Those formats are renderable in every OpenGL ES 3.0 and WebGL2, so in a browser
// it is not asked: there the answer waits for the GPU process to finish every call before it (in the
// middle of a game, a whole frame of drawing), and a draw into an incomplete one would only be an
// error that draws nothing.
inline bool RenderableFramebufferComplete() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
#endif
}

}  // namespace sky
