/*
 * Starts the scene and UI renderers and runs each frame through them. Start-up goes StartScene,
 * StartUi, Finish. Draw then prepares both draw lists, compares their signatures with those of the
 * previous call, and skips the frame, redraws one part of it or draws every layer. The noted
 * signatures and size carry over from call to call and decide which of these happens.
 */
#include "backend/renderer.h"

#include "backend/frame_signature.h"
#include "backend/gl.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace sky {

std::unique_ptr<Renderer> Renderer::Create(const char* header, FontAtlas::Baked font, std::string* error) {
  std::unique_ptr<Renderer> renderer = StartScene(header, false);
  renderer->StartUi(header, std::move(font));
  if (!renderer->Finish(error)) return nullptr;
  return renderer;
}

std::unique_ptr<Renderer> Renderer::StartScene(const char* header, bool allPrograms) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  renderer->scene_.Start(header, allPrograms);
  return renderer;
}

void Renderer::StartUi(const char* header, FontAtlas::Baked font) {
  fontError_ = std::move(font.error);
  ui_.Start(header, std::move(font.atlas));
}

bool Renderer::Finish(std::string* error) {
  std::string sceneError;
  if (!scene_.Finish(&sceneError)) {
    if (error) *error = "scene shaders: " + sceneError;
    return false;
  }
  // Finish can succeed and still leave a message: that one costs the shadows, not the renderer.
  if (!sceneError.empty()) Log::Error("Renderer: " + sceneError + "; drawing without shadows.");
  if (!ui_.Finish(error)) return false;
  if (!fontError_.empty()) Log::Error("Renderer: " + fontError_ + "; labels are not drawn.");
  return true;
}

bool Renderer::Draw(const World& world, glm::ivec2 size, bool keepUnchanged, bool inParts) {
  const Camera* camera = Camera::Main(world);
  if (camera) scene_.Prepare(world, *camera, size);
  ui_.Prepare(world, size, world.time().realSecondsSinceStart);
  NoteSignature(
      camera ? FrameSignature::OfScene(camera, &scene_.drawList(), &scene_.particles().vertices()) : 0,
      FrameSignature::OfUi(ui_.drawList()), size);
  // Leaving here keeps part_ as it was, so lastFrameInPart still speaks of the last frame really
  // drawn.
  if (keepUnchanged && !changed_) return false;
  // A frame asked for whole (a picture, a window that lost its own) is drawn whole, and kept.
  part_ = inParts && keepUnchanged ? partial_.Find(camera, scene_, ui_.drawList(), sceneChanged_, size)
                                   : std::nullopt;
  if (part_) partial_.Begin(*part_, scene_);
  DrawLayers(camera, size);
  partial_.End(part_, camera, scene_, ui_.drawList(), size, inParts);
  return true;
}

void Renderer::DrawLayers(const Camera* camera, glm::ivec2 size) {
  glViewport(0, 0, size.x, size.y);
  // glClear obeys the depth mask: with writes left off by an earlier pass, the old depths would
  // survive the clear.
  glDepthMask(GL_TRUE);
  if (!camera) {
    glClearColor(0.12f, 0.13f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ui_.DrawBackdrop(false);
    ui_.DrawOverlay();
    return;
  }
  // Every pixel gets the scene, the sky or an opaque backdrop: only depth needs clearing.
  glClear(GL_DEPTH_BUFFER_BIT);
  ui_.DrawOccluders();
  const bool sky = !ui_.drawList().backdropCoversScreen();
  if (!scene_.DrawOpaque(*camera, sky, ui_.drawList().backdropCount() > 0) && sky)
    scene_.DrawSky(*camera, size);
  // Blended meshes and particles follow the opaque scene, sky and backdrops, because they mix with
  // the colours already there.
  ui_.DrawBackdrop(true);
  scene_.DrawTransparent(*camera);
  scene_.DrawParticles(*camera);
  ui_.DrawOverlay();
}

void Renderer::NoteSignature(uint64_t scene, uint64_t ui, glm::ivec2 size) {
  // Compared before the fields below are overwritten. A new size counts as a scene change, which
  // also sets changed_.
  sceneChanged_ = !drawnBefore_ || scene != sceneSignature_ || size != size_;
  changed_ = sceneChanged_ || ui != uiSignature_;
  sceneSignature_ = scene;
  uiSignature_ = ui;
  size_ = size;
  drawnBefore_ = true;
}

}  // namespace sky
