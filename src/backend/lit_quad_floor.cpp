/*
 * Draws one lit, shadow-sampling quad over the whole window and returns the frame figures. Run
 * hands FloorWindow three callbacks sharing one shader and one set of GL objects: setUp builds and
 * binds them, draw clears and issues six vertices, and tearDown releases them. Draw binds nothing
 * itself, so it relies on the program, vertex array and texture that setUp left bound.
 */
#include "backend/lit_quad_floor.h"

#include <memory>

#include "backend/floor_window.h"
#include "backend/gl_shader.h"

namespace sky {
namespace {

// Positions are already in clip space, so no matrix is applied; an x of -1 samples the shadow map
// at 0 and an x of 1 at 1.
const char* kVertex = R"(
in vec3 aPosition;
out vec3 vNormal;
out vec4 vShadow;
void main() {
  vNormal = vec3(0.3, 0.9, 0.3);
  vShadow = vec4(aPosition.xy * 0.5 + 0.5, 0.5, 1.0);
  gl_Position = vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(
in vec3 vNormal;
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  float light = texture(uShadowMap, vShadow.xyz / vShadow.w);
  vec3 ambient = mix(vec3(0.25, 0.24, 0.22), vec3(0.4, 0.4, 0.45), 0.5 + 0.5 * n.y);
  fragColor = vec4(vec3(0.5, 0.7, 0.4) * (ambient + vec3(0.9, 0.88, 0.82) * diffuse * light), 1.0);
}
)";

constexpr int kShadowSize = 1024;

struct Gl {
  GLuint vao = 0, buffer = 0, shadow = 0;
  // Zero marks a name that was never generated, so a failed shader build leaves nothing to delete
  // here. The deletes need the GL context to be current.
  ~Gl() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (buffer) glDeleteBuffers(1, &buffer);
    if (shadow) glDeleteTextures(1, &shadow);
  }
};

void MakeQuad(Gl& gl) {
  const float corners[] = {-1, -1, 0.5f, 1, -1, 0.5f, -1, 1, 0.5f, -1, 1, 0.5f, 1, -1, 0.5f, 1, 1, 0.5f};
  glGenVertexArrays(1, &gl.vao);
  glBindVertexArray(gl.vao);
  glGenBuffers(1, &gl.buffer);
  glBindBuffer(GL_ARRAY_BUFFER, gl.buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(GlShader::kPosition);
  glVertexAttribPointer(GlShader::kPosition, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  // A cleared depth map the quad is lit through, as the game's ground is.
  glGenTextures(1, &gl.shadow);
  glBindTexture(GL_TEXTURE_2D, gl.shadow);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // The default minifying filter expects mipmaps; with only level 0 specified the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A sampler2DShadow lookup needs compare mode: it returns the result of the depth test, not the
  // stored depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

}  // namespace

std::optional<FrameStats> LitQuadFloor::Run(glm::ivec2 windowSize, double seconds, std::string* error) {
  auto shader = std::make_unique<GlShader>();
  auto gl = std::make_unique<Gl>();
  FloorWindow::Floor floor;
  floor.setUp = [&](const char* header, std::string* why) {
    if (!shader->Build(header, kVertex, kFragment, why)) return false;
    MakeQuad(*gl);
    // glUniform calls write to the program in use, so this comes before them.
    shader->Use();
    glUniform1i(shader->Uniform("uShadowMap"), 0);
    glUniform3f(shader->Uniform("uLightDirection"), -0.35f, -0.85f, -0.4f);
    return true;
  };
  floor.draw = [] {
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    // The quad has the same depth in each frame, so without the depth clear the default less-than
    // test would reject it from the second frame on.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  };
  // Resetting here, instead of leaving it to the end of the scope, ties the GL deletes to the
  // window's own tear-down.
  floor.tearDown = [&] {
    gl.reset();
    shader.reset();
  };
  return FloorWindow::Run(windowSize, seconds, floor, error);
}

}  // namespace sky
