#pragma once

// The OpenGL ES 3.0 functions the backend draws with: from libepoxy on a desktop, from the browser's
// WebGL2 in the web build. Include this before SDL, never SDL_opengl.h.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
