#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "backend/gl.h"
#include "backend/gl_shader.h"
#include "platform/render/color.h"
#include "platform/render/mesh_drawer.h"

namespace sky {

// The programs that shade the scene's meshes: one source, sixteen programs (lit, unlit, water, or
// lit at the corners of flat faces; with or without haze; with or without the shadow lookup), each
// built when first drawn with. Software GL runs every branch of a shader for every pixel, so a branch
// on a uniform would make each building pay for the water, an orthographic view for the haze, and the
// open ground far from any caster for the shadow lookup.
class LitPrograms {
 public:
  // The haze: from this distance (nil nearer), full at kHazeEnd, at most kHazeAmount.
  static constexpr float kHazeStart = 45.0f, kHazeEnd = 320.0f, kHazeAmount = 0.45f;

  // What every program reads the same through a pass.
  struct Frame {
    glm::mat4 viewProjection{1.0f}, lightViewProjection{1.0f};
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f}, eye{0.0f}, fogColor{0.0f}, ground{0.0f};
    Color lightColor{1.0f}, ambient{1.0f};
    bool shadows = false;
  };
  // What each draw sets.
  struct DrawUniforms {
    GLint model = -1, normalMatrix = -1, color = -1;
  };

  LitPrograms() = default;
  LitPrograms(const LitPrograms&) = delete;
  LitPrograms& operator=(const LitPrograms&) = delete;

  // Builds the first program, which tells at once whether the source builds at all.
  bool Init(const char* header, std::string* error);
  // Init in two halves (see GlShader::Start): the first program, or with `all` every one; then
  // whether the first builds (a later one that does not is logged, and what it draws left out).
  void Start(const char* header, bool all);
  bool Finish(std::string* error);
  // A new pass with these values: each program gets them when first used in it.
  void Begin(const Frame& frame);
  // The program in use for the kind of mesh, with the pass's values; null when it cannot be built
  // (logged once).
  const DrawUniforms* Use(MeshShading shading, bool flatCorners, bool fog, bool shadowed);

 private:
  struct Uniforms {
    DrawUniforms draw;
    GLint viewProjection, lightViewProjection, lightDirection, lightColor, ambient, ground, shadowMap,
        shadowOn, eye, fogColor, fog;
  };
  struct Program {
    GlShader shader;
    Uniforms u{};
    bool tried = false;  // built, or found not to build
    bool built = false;
    uint64_t stamp = 0;  // the pass whose values it holds
  };
  void StartProgram(Program& program) const;
  bool FinishProgram(Program& program, std::string* error) const;
  static void LogUnbuilt(const std::string& error);
  void SetFrameUniforms(const Uniforms& u) const;

  // The kinds: one per MeshShading, and the lit one for meshes of flat faces.
  static constexpr size_t kKinds = 4, kFlatLit = 3;
  // By kind, then without and with haze, then with and without the shadow lookup.
  std::array<Program, 4 * kKinds> programs_;
  std::string header_;
  Frame frame_;
  uint64_t stamp_ = 0;
  const Program* current_ = nullptr;
};

}  // namespace sky
