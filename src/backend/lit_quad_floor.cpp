#include "backend/lit_quad_floor.h"

#include <chrono>

#include "backend/gl_shader.h"
#include "backend/window.h"

namespace sky {
namespace {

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
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

}  // namespace

std::optional<FrameStats> LitQuadFloor::Run(glm::ivec2 windowSize, double seconds, std::string* error) {
  using Clock = FrameStats::Clock;
  WindowConfig config;
  config.size = windowSize;
  config.title = "Skylift floor";
  config.vsync = false;
  std::unique_ptr<Window> window = Window::Open(config, error);
  if (!window) return std::nullopt;
  GlShader shader;
  if (!shader.Build(window->shaderHeader(), kVertex, kFragment, error)) return std::nullopt;
  Gl gl;
  MakeQuad(gl);
  shader.Use();
  glUniform1i(shader.Uniform("uShadowMap"), 0);
  glUniform3f(shader.Uniform("uLightDirection"), -0.35f, -0.85f, -0.4f);
  FrameStats stats;
  stats.Reserve(size_t{1} << 16);
  const Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  Clock::time_point last{};
  double lastCpu = 0.0;
  bool first = true;
  while (Clock::now() < end) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    const Clock::time_point began = Clock::now();
    const glm::ivec2 size = window->drawableSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glFinish();
    const Clock::time_point drawn = Clock::now();
    window->Swap();
    const Clock::time_point now = Clock::now();
    const double cpu = FrameStats::ProcessCpuSeconds();
    if (!first) {
      stats.Record(std::chrono::duration<double, std::milli>(drawn - began).count(), (cpu - lastCpu) * 1000.0,
                   std::chrono::duration<double>(now - last).count());
    }
    stats.MarkFirstFrame(now);
    first = false;
    last = now;
    lastCpu = cpu;
  }
  return stats;
}

}  // namespace sky
