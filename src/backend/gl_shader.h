#pragma once

#include <string>

#include "backend/gl.h"

namespace sky {

// One linked GL program. The sources carry no #version line: the context's header goes first, so
// the same text runs on OpenGL ES 3.0 and on desktop GL 3.3 core.
class GlShader {
 public:
  GlShader() = default;
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;
  ~GlShader();

  // False, with the compiler's or linker's words in `error`, when the program cannot be built.
  // Attributes are bound to the locations the vertex layouts use: see the Attribute enum.
  bool Build(const char* header, const char* vertexSource, const char* fragmentSource, std::string* error);
  // Build in two halves. Start hands the sources to the driver and asks nothing; Finish asks whether
  // they linked (false, with the words, when not). In a browser the GPU process compiles in between
  // while the page goes on, and every question waits for its answer: asked late, it waits for none.
  void Start(const char* header, const char* vertexSource, const char* fragmentSource);
  bool Finish(std::string* error);
  bool started() const { return pending_ != 0; }

  GLuint id() const { return program_; }
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  enum Attribute : GLuint { kPosition = 0, kNormal = 1, kColor = 2, kUv = 3, kLocal = 4, kShape = 5 };

 private:
  static GLuint Compile(GLenum type, const char* header, const char* source);
  static std::string CompileError(GLuint shader, GLenum type);

  GLuint program_ = 0;
  // Started and not finished: the program and its shaders.
  GLuint pending_ = 0, vertex_ = 0, fragment_ = 0;
};

}  // namespace sky
