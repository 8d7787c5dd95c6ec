#include "backend/renderer.h"

#include "backend/frame_signature.h"
#include "backend/gl.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace sky {

std::unique_ptr<Renderer> Renderer::Create(const char* header, FontAtlas::Baked font, std::string* error) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  std::string sceneError;
  if (!renderer->scene_.Init(header, &sceneError)) {
    if (error) *error = "scene shaders: " + sceneError;
    return nullptr;
  }
  if (!sceneError.empty()) Log::Error("Renderer: " + sceneError + "; drawing without shadows.");
  if (!renderer->ui_.Init(header, std::move(font.atlas), error)) return nullptr;
  if (!font.error.empty()) Log::Error("Renderer: " + font.error + "; labels are not drawn.");
  return renderer;
}

bool Renderer::Draw(const World& world, glm::ivec2 size, bool keepUnchanged) {
  const Camera* camera = Camera::Main(world);
  if (camera) scene_.Prepare(world, *camera, size);
  ui_.Prepare(world, size, world.time().realSecondsSinceStart);
  NoteSignature(
      camera ? FrameSignature::Of(camera, &scene_.drawList(), ui_.drawList(), &scene_.particles().vertices())
             : FrameSignature::Of(nullptr, nullptr, ui_.drawList(), nullptr),
      size);
  if (keepUnchanged && !changed_) return false;

  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  if (!camera) {
    glClearColor(0.12f, 0.13f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ui_.DrawBackdrop(false);
    ui_.DrawOverlay();
    return true;
  }
  // Every pixel gets the scene, the sky or an opaque backdrop: only depth needs clearing.
  glClear(GL_DEPTH_BUFFER_BIT);
  ui_.DrawOccluders();
  const bool sky = !ui_.drawList().backdropCoversScreen();
  if (!scene_.DrawOpaque(*camera, sky, ui_.drawList().backdropCount() > 0) && sky)
    scene_.DrawSky(*camera, size);
  ui_.DrawBackdrop(true);
  scene_.DrawTransparent(*camera);
  scene_.DrawParticles(*camera);
  ui_.DrawOverlay();
  return true;
}

void Renderer::NoteSignature(uint64_t signature, glm::ivec2 size) {
  changed_ = !drawnBefore_ || signature != signature_ || size != size_;
  signature_ = signature;
  size_ = size;
  drawnBefore_ = true;
}

}  // namespace sky
