#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "backend/scene_renderer.h"
#include "backend/screen_copy.h"
#include "backend/ui_draw_list.h"
#include "platform/math/bounds.h"
#include "platform/render/color.h"
#include "platform/render/mesh_drawer.h"
#include "platform/ui/rect.h"

namespace sky {

class Camera;

// Frames drawn in part while the picture changes seldom: each frame drawn is kept in a copy, and a
// frame whose view, shadows and particles are those of the last one and whose UI triangles or meshes
// changed only in a part of at most half the screen (a hint's bob, a lit cell's pulse) puts the copy
// back, draws only that part (the scissor set to it) and keeps that part in the copy.
class PartialRedraw {
 public:
  using Part = ScreenCopy::Rect;

  // The part to draw of the frame the scene and UI renderers have prepared, or nullopt for the
  // whole frame; `sceneChanged` says whether the scene's signature differs from the last frame's.
  std::optional<Part> Find(const Camera* camera, const SceneRenderer& scene, const UiDrawList& ui,
                           bool sceneChanged, glm::ivec2 size) const;
  // Before drawing `part`: the last frame back in the window, the drawing clipped to the part.
  void Begin(const Part& part, SceneRenderer& scene);
  // After drawing the frame (`part`, or whole): keeps it in the copy while `keeping`, else forgets.
  void End(const std::optional<Part>& part, const Camera* camera, SceneRenderer& scene, const UiDrawList& ui,
           glm::ivec2 size, bool keeping);

 private:
  // How many of the last frames drawn in part tell whether the window kept its picture after the
  // swap: a driver that hands back an older one differs from the copy where the last frame changed.
  static constexpr size_t kPartsChecked = 1;
  // After this many frames in a row found it kept, it is trusted until a frame is drawn whole.
  static constexpr int kMatchesTrusted = 3;

  // What a mesh of the last frame drawn showed.
  struct Shown {
    const void* mesh = nullptr;
    glm::mat4 model{1.0f};
    Color color{1.0f};
    MeshShading shading = MeshShading::Lit;
    bool visible = false;
    Bounds bounds;
    bool operator==(const Shown&) const = default;
  };
  static Shown ShownOf(const SceneDrawList::Item& item);
  std::optional<Rect> SceneChangedArea(const Camera* camera, const SceneRenderer& scene, bool sceneChanged,
                                       glm::ivec2 size) const;
  bool WindowKeptLastFrame();
  void KeepShown(const Camera* camera, const SceneRenderer& scene, const UiDrawList& ui);

  std::vector<UiDrawList::Vertex> lastUi_;
  std::vector<Shown> lastScene_;
  uint64_t lastView_ = 0;
  int64_t lastShadowMaps_ = -1;
  // The parts the last frames drew, latest last; a frame drawn whole empties it.
  std::vector<Part> recentParts_;
  int windowMatches_ = 0;
  ScreenCopy copy_;
};

}  // namespace sky
