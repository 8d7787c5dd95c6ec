#include "backend/gl_shader.h"

#include <vector>

namespace sky {

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
  if (pending_) {
    glDeleteProgram(pending_);
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
  }
}

// No status is asked for here: in a browser each question waits for the GPU process to answer, so
// only the program's link status is asked (a shader that did not compile fails the link), and the
// shaders' own words only after a failed link.
GLuint GlShader::Compile(GLenum type, const char* header, const char* source) {
  const GLuint shader = glCreateShader(type);
  const char* parts[] = {header, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  return shader;
}

// The compiler's words about a shader that did not compile, or empty.
std::string GlShader::CompileError(GLuint shader, GLenum type) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return {};
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
}

bool GlShader::Build(const char* header, const char* vertexSource, const char* fragmentSource,
                     std::string* error) {
  Start(header, vertexSource, fragmentSource);
  return Finish(error);
}

void GlShader::Start(const char* header, const char* vertexSource, const char* fragmentSource) {
  if (pending_) {
    glDeleteProgram(pending_);
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
  }
  vertex_ = Compile(GL_VERTEX_SHADER, header, vertexSource);
  fragment_ = Compile(GL_FRAGMENT_SHADER, header, fragmentSource);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex_);
  glAttachShader(program, fragment_);
  glBindAttribLocation(program, kPosition, "aPosition");
  glBindAttribLocation(program, kNormal, "aNormal");
  glBindAttribLocation(program, kColor, "aColor");
  glBindAttribLocation(program, kUv, "aUv");
  glBindAttribLocation(program, kLocal, "aLocal");
  glBindAttribLocation(program, kShape, "aShape");
  glLinkProgram(program);
  pending_ = program;
}

bool GlShader::Finish(std::string* error) {
  const GLuint program = pending_;
  if (!program) return program_ != 0;
  pending_ = 0;
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::string why = CompileError(vertex_, GL_VERTEX_SHADER);
    if (why.empty()) why = CompileError(fragment_, GL_FRAGMENT_SHADER);
    if (why.empty()) {
      GLint length = 0;
      glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
      std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
      glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
      why = std::string("link: ") + log.data();
    }
    if (error) *error = why;
  }
  glDeleteShader(vertex_);
  glDeleteShader(fragment_);
  vertex_ = fragment_ = 0;
  if (ok != GL_TRUE) {
    glDeleteProgram(program);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

}  // namespace sky
