#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "backend/font_atlas.h"
#include "platform/render/color.h"
#include "platform/ui/rect.h"
#include "platform/ui/text_alignment.h"

namespace sky {

class Canvas;
class UIInputField;
class Transform;
class World;

// The UI of a frame as triangles, gathered from the world without touching GL. Every shown UIRect
// under a canvas is visited in the EventSystem's draw order (canvases by sortingOrder, then the
// hierarchy: a parent before its children, earlier siblings first), and adds, in this order:
//   UIImage       a rectangle in its shown colour, corners rounded by cornerRadius;
//   UISlider      its track, then the fill up to its value;
//   UIText        its lines, shrunk to fit the rectangle's width when too long;
//   UIInputField  a selection band while its whole text is selected, the text, a blinking caret.
// Canvases with a negative sortingOrder are the backdrop: they go behind the 3D scene, the others
// over it. Labels on buttons and large headings use the bold face.
//
// Software GL pays for every pixel it shades, so the parts of rectangles that a later opaque,
// square-cornered rectangle covers across their whole width (or height) are cut away: the sky
// bands of a backdrop, stacked one over another, then cost one screen, not three.
//
// Vertices are in screen pixels (origin bottom left). `local` is the offset from the rectangle's
// centre and `shape` holds its half size and corner radius; a negative radius marks a glyph, whose
// coverage comes from the atlas at `uv`.
class Entity;

class UiDrawList {
 public:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec2 local;
    glm::vec3 shape;
    bool operator==(const Vertex&) const = default;
  };
  static constexpr float kGlyphShape = -1.0f;
  static constexpr float kBoldFontSize = 72.0f;  // canvas units from which a label is bold
  static constexpr float kCaretBlinkSeconds = 0.5f;

  // `atlas` may be null or not loaded: texts are then left out. `seconds` drives the caret's blink.
  void Build(const World& world, const FontAtlas* atlas, double seconds);

  // The height, in pixels, the label on `object` is drawn at: its font size at the canvas's scale, or
  // less where its widest line is shrunk to fit the rectangle's width. 0 without a label or text.
  static float DrawnTextSize(const FontAtlas& atlas, const Entity& object);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  // Vertices [0, backdropCount) belong behind the scene, the rest in front of it.
  size_t backdropCount() const { return backdropCount_; }
  // Whether an opaque backdrop rectangle hides the whole screen (the sky need not be drawn).
  bool backdropCoversScreen() const { return coversScreen_; }

  // Rectangles (6 vertices each) that the overlay's opaque rectangles hide completely (rounded
  // corners and the soft border left out): the renderer marks them in the depth buffer before the
  // scene, so no pixel of the scene or the backdrop under them is shaded.
  const std::vector<Vertex>& occluders() const { return occluders_; }
  // The screen area in which the triangles of `after` differ from those of `before` (both places of
  // a triangle that moved); nullopt when the lists differ in length (the whole screen may change).
  // An empty rectangle: nothing changed.
  static std::optional<Rect> ChangedArea(const std::vector<Vertex>& before, const std::vector<Vertex>& after);

  // Adds one rectangle (exposed for the renderer's own shapes).
  void AddRect(const Rect& rect, Color color, float radius);
  // Adds a text laid out in a rectangle, `pixelSize` the height of a line; returns the right end
  // of its last line in pixels (where a caret goes).
  // The pixel size a text is drawn at in a rectangle `width` wide: shrunk until its widest line fits.
  static float FittedSize(const FontAtlas& atlas, FontAtlas::Face face, std::string_view text,
                          float pixelSize, float width);
  float AddText(const Rect& rect, std::string_view text, float pixelSize, TextAlignment alignment,
                Color color, FontAtlas::Face face);

 private:
  void Visit(Transform& transform, float scale);
  void AddElement(Transform& transform, float scale);
  void AddInputField(const Rect& rect, float scale, const UIInputField& field);
  void AddGlyph(const FontAtlas::Glyph& glyph, glm::vec2 pen, float scale, Color color);
  // Cuts the hidden parts of the rectangles in [first, last) (vertex indices).
  void TrimHidden(size_t first, size_t last);
  void FindOccluders();

  std::vector<Vertex> vertices_;
  std::vector<Vertex> occluders_;
  std::vector<Canvas*> canvases_;
  size_t backdropCount_ = 0;
  bool inBackdrop_ = false;
  bool coversScreen_ = false;
  glm::vec2 screen_{0.0f};
  const FontAtlas* atlas_ = nullptr;
  double seconds_ = 0.0;
};

}  // namespace sky
