/*
 * Times a bare full-screen draw by giving FloorWindow::Run three callbacks, while that loop owns
 * the window and the timing. The callbacks capture the shader and the vertex array by reference,
 * so both locals must outlive the blocking call.
 */
#include "backend/flat_triangle_floor.h"

#include <memory>

#include "backend/floor_window.h"
#include "backend/gl_shader.h"

namespace sky {
namespace {

// One triangle over the whole screen, no vertex data.
const char* kVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(0.5, 0.7, 0.4, 1.0); }
)";

}  // namespace

std::optional<FrameStats> FlatTriangleFloor::Run(glm::ivec2 windowSize, double seconds, std::string* error) {
  auto shader = std::make_unique<GlShader>();
  GLuint vao = 0;
  FloorWindow::Floor floor;
  floor.setUp = [&](const char* header, std::string* why) {
    if (!shader->Build(header, kVertex, kFragment, why)) return false;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    shader->Use();
    return true;
  };
  // It covers every pixel: nothing to clear.
  floor.draw = [] {
    glDisable(GL_DEPTH_TEST);
    // Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), which clip to the whole screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
  };
  floor.tearDown = [&] {
    // The id is still 0 when setUp failed before making the array.
    if (vao) glDeleteVertexArrays(1, &vao);
    shader.reset();
  };
  return FloorWindow::Run(windowSize, seconds, floor, error);
}

}  // namespace sky
