/*
 * Walks the topmost canvases in sortingOrder and turns each shown element into quads of six
 * vertices in one shared list. Build fixes the screen, atlas and time that the adding methods
 * read, then Visit descends each tree and hands elements to AddRect and AddText. Negative canvases
 * sort first, so their vertices form a prefix that ends at backdropCount_. Once all quads exist,
 * TrimHidden shrinks covered rectangles within each part, and FindOccluders collects opaque
 * overlay areas from the trimmed result. Both step through the list six vertices at a time, so
 * whatever is added must keep to that unit.
 */
#include "backend/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <limits>

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

// Translucent, so TrimHidden and FindOccluders both pass over it and the text field beneath stays
// visible.
constexpr Color kSelection{0.55f, 0.72f, 1.0f, 0.55f};
// The corners of a rectangle's two triangles, in the order every rectangle's vertices keep.
constexpr glm::vec2 kCorners[6] = {{-1, -1}, {1, -1}, {-1, 1}, {-1, 1}, {1, -1}, {1, 1}};

// The search starts at the parent, so a canvas does not count itself. A nested canvas is reached
// by the Visit of the outer one; listing it as well would draw its elements twice.
bool UnderAnotherCanvas(const Canvas& canvas) {
  for (const Transform* t = canvas.transform().parent(); t; t = t->parent())
    if (t->entity().Get<Canvas>()) return true;
  return false;
}

template <class T>
const T* Enabled(const Entity& object) {
  const T* t = object.Get<T>();
  return t && t->enabled() ? t : nullptr;
}

// Horizontal and vertical place of an alignment: 0 left/top, 0.5 centre, 1 right/bottom.
glm::vec2 AlignmentFactors(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft:
      return {0.0f, 0.0f};
    case TextAlignment::UpperCenter:
      return {0.5f, 0.0f};
    case TextAlignment::UpperRight:
      return {1.0f, 0.0f};
    case TextAlignment::MiddleLeft:
      return {0.0f, 0.5f};
    case TextAlignment::MiddleCenter:
      return {0.5f, 0.5f};
    case TextAlignment::MiddleRight:
      return {1.0f, 0.5f};
    case TextAlignment::LowerLeft:
      return {0.0f, 1.0f};
    case TextAlignment::LowerCenter:
      return {0.5f, 1.0f};
    case TextAlignment::LowerRight:
      return {1.0f, 1.0f};
  }
  return {0.5f, 0.5f};
}

// Only the object itself and its direct parent are checked for a button: a label nested deeper
// goes by its size alone. The size is in canvas units, before scaling.
FontAtlas::Face FaceFor(const Entity& object, float fontSize) {
  if (fontSize >= UiDrawList::kBoldFontSize || object.Get<UIButton>()) return FontAtlas::Face::Bold;
  const Transform* parent = object.transform().parent();
  if (parent && parent->entity().Get<UIButton>()) return FontAtlas::Face::Bold;
  return FontAtlas::Face::Regular;
}

}  // namespace

void UiDrawList::Build(const World& world, const FontAtlas* atlas, double seconds) {
  vertices_.clear();
  canvases_.clear();
  backdropCount_ = 0;
  coversScreen_ = false;
  screen_ = world.screenSize();
  // An atlas that is not loaded becomes null here, so the text code needs to test only the
  // pointer.
  atlas_ = atlas && atlas->loaded() ? atlas : nullptr;
  seconds_ = seconds;
  for (const auto& object : world.objects()) {
    if (object->destroyed() || !object->activeInTree()) continue;
    if (Canvas* canvas = object->Get<Canvas>(); canvas && !UnderAnotherCanvas(*canvas))
      canvases_.push_back(canvas);
  }
  // A stable sort keeps canvases of equal sortingOrder in the order the world lists them, so their
  // overlap does not flicker between frames.
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : canvases_) {
    inBackdrop_ = canvas->sortingOrder < 0;
    Visit(canvas->transform(), canvas->scaleFactor());
    // Sorting has put the negative canvases first, so the last of them leaves the count at the end
    // of the whole backdrop.
    if (canvas->sortingOrder < 0) backdropCount_ = vertices_.size();
  }
  // Each part apart: the scene lies between them.
  TrimHidden(0, backdropCount_);
  TrimHidden(backdropCount_, vertices_.size());
  FindOccluders();
}

namespace {

constexpr size_t kQuad = 6;

struct Box {
  glm::vec2 min, max;
};

Box BoxOf(const UiDrawList::Vertex* quad) {
  Box b{quad[0].position, quad[0].position};
  for (size_t k = 1; k < kQuad; ++k) {
    b.min = glm::min(b.min, quad[k].position);
    b.max = glm::max(b.max, quad[k].position);
  }
  return b;
}

// The part of `a` left visible by an opaque `b` drawn over it, when that part is a rectangle;
// otherwise `a` as it was. An empty box when `b` hides all of it.
Box Uncovered(Box a, const Box& b) {
  // Only a cover that spans one whole side can leave a single rectangle. With `a` from (0,0) to
  // (100,100) and `b` from (0,60) to (100,120), the width is spanned and a.max.y drops to 60. A
  // band from y 40 to 60 would leave two pieces, so `a` comes back whole.
  const bool spansWidth = b.min.x <= a.min.x && b.max.x >= a.max.x;
  const bool spansHeight = b.min.y <= a.min.y && b.max.y >= a.max.y;
  if (spansWidth && spansHeight) return Box{a.min, a.min};
  if (spansWidth) {
    if (b.min.y <= a.min.y && b.max.y > a.min.y)
      a.min.y = b.max.y;
    else if (b.max.y >= a.max.y && b.min.y < a.max.y)
      a.max.y = b.min.y;
  } else if (spansHeight) {
    if (b.min.x <= a.min.x && b.max.x > a.min.x)
      a.min.x = b.max.x;
    else if (b.max.x >= a.max.x && b.min.x < a.max.x)
      a.max.x = b.min.x;
  }
  return a;
}

}  // namespace

// Each opaque, square-cornered quad j cuts the quads drawn before it, and successive covers keep
// narrowing the same quad. Since only i < j is cut, j still has its full size when it serves as a
// cover. Hidden quads collapse to zero area but stay in the list, which keeps vertex indices and
// the six-vertex step intact.
void UiDrawList::TrimHidden(size_t first, size_t last) {
  // Only what lies on the screen counts: a band that reaches the screen's top edge hides what is
  // under it there, however far it goes beyond.
  const auto onScreen = [this](Box b) {
    b.min = glm::clamp(b.min, glm::vec2(0.0f), screen_);
    b.max = glm::clamp(b.max, glm::vec2(0.0f), screen_);
    return b;
  };
  for (size_t j = first; j + kQuad <= last; j += kQuad) {
    const Vertex& top = vertices_[j];
    // shape.z is the corner radius: a rounded cover would let what is below show at its corners,
    // and a glyph, with its negative radius, covers only part of its box.
    if (top.shape.z != 0.0f || top.color.a < 1.0f) continue;
    const Box cover = onScreen(BoxOf(&vertices_[j]));
    for (size_t i = first; i < j; i += kQuad) {
      Vertex* quad = &vertices_[i];
      // Glyphs would need their texture coordinates cut too; they are small anyway.
      if (quad[0].shape.z < 0.0f) continue;
      const Box was = onScreen(BoxOf(quad));
      const Box now = Uncovered(was, cover);
      // Without a cut the vertices keep their exact places, even beyond the screen; a cut quad
      // takes the clipped box instead.
      if (now.min == was.min && now.max == was.max) continue;
      for (size_t k = 0; k < kQuad; ++k) {
        Vertex& v = quad[k];
        // The rectangle's own centre stays where it was, so the rounding is shaded as before.
        const glm::vec2 centre = v.position - v.local;
        // Relies on AddRect having pushed the vertices in kCorners order, so vertex k is moved to
        // the same corner it had.
        v.position = glm::vec2(kCorners[k].x < 0.0f ? now.min.x : now.max.x,
                               kCorners[k].y < 0.0f ? now.min.y : now.max.y);
        // For a quad from y 0 to 100, centred at 50 and cut at 60, the upper vertices' local.y
        // goes from 50 to 10, while the half size in shape stays 50.
        v.local = v.position - centre;
      }
    }
  }
}

// Covers the overlay only, since backdrop quads lie behind the scene. It must run after trimming,
// because it reads backdropCount_ and the final positions.
void UiDrawList::FindOccluders() {
  occluders_.clear();
  // Small ones would save less than they cost.
  constexpr float kMinSide = 32.0f;
  for (size_t j = backdropCount_; j + kQuad <= vertices_.size(); j += kQuad) {
    const Vertex& v = vertices_[j];
    if (v.shape.z < 0.0f || v.color.a < 1.0f) continue;
    Box box = BoxOf(&vertices_[j]);
    // Inside the corners' reach and the one-pixel soft edge every pixel is fully covered.
    const float inset = v.shape.z + 1.0f;
    // A 200 pixel wide panel with radius 12 loses 13 on each side and keeps 174. Clamping comes
    // after the inset, so a panel reaching far enough past the screen's edge still hides pixels
    // right up to it. A box smaller than its insets turns negative and fails the size test below.
    box.min += inset;
    box.max -= inset;
    box.min = glm::clamp(box.min, glm::vec2(0.0f), screen_);
    box.max = glm::clamp(box.max, glm::vec2(0.0f), screen_);
    if (box.max.x - box.min.x < kMinSide || box.max.y - box.min.y < kMinSide) continue;
    for (const glm::vec2& c : kCorners) {
      const glm::vec2 p(c.x < 0.0f ? box.min.x : box.max.x, c.y < 0.0f ? box.min.y : box.max.y);
      occluders_.push_back({p, glm::vec2(0.0f), glm::vec4(0.0f), glm::vec2(0.0f), glm::vec3(0.0f)});
    }
  }
}

// An inactive or destroyed object ends the walk for its whole subtree, while one without a UIRect
// adds nothing but still has its children visited. The top canvas's scale is passed down
// unchanged.
void UiDrawList::Visit(Transform& transform, float scale) {
  const Entity& object = transform.entity();
  if (object.destroyed() || !object.activeInTree()) return;
  if (object.Get<UIRect>()) AddElement(transform, scale);
  for (Transform* child : transform.children()) Visit(*child, scale);
}

// Components are added back to front: a later quad is drawn over an earlier one, so the order of
// these blocks is what puts text over its image.
void UiDrawList::AddElement(Transform& transform, float scale) {
  const Entity& object = transform.entity();
  const Rect rect = object.Get<UIRect>()->ScreenRect();
  if (const UIImage* image = Enabled<UIImage>(object))
    AddRect(rect, image->shownColor(), image->cornerRadius * scale);
  if (const UISlider* slider = Enabled<UISlider>(object)) {
    // Half the height makes the ends round. AddRect limits the radius again for a short fill: on a
    // 200 by 20 track at 0.05 the fill is 10 wide and its radius 5, not 10.
    const float radius = rect.size.y * 0.5f;
    AddRect(rect, slider->backgroundColor, radius);
    const float filled = rect.size.x * slider->normalizedValue();
    if (filled > 0.0f) AddRect(Rect{rect.min, glm::vec2(filled, rect.size.y)}, slider->fillColor, radius);
  }
  if (const UIText* text = Enabled<UIText>(object)) {
    AddText(rect, text->text(), text->fontSize * scale, text->alignment, text->color(),
            FaceFor(object, text->fontSize));
  }
  if (const UIInputField* field = Enabled<UIInputField>(object)) AddInputField(rect, scale, *field);
}

void UiDrawList::AddInputField(const Rect& rect, float scale, const UIInputField& field) {
  const float pixelSize = field.fontSize * scale;
  const FontAtlas::Face face = FaceFor(field.entity(), field.fontSize);
  if (field.focused() && field.allSelected() && !field.text().empty() && atlas_) {
    // Capping at the rectangle's width matches the shrink AddText applies to a line that is too
    // long, so the band and the text keep the same extent.
    const float width =
        std::min(atlas_->Width(face, field.text()) * pixelSize / FontAtlas::kBakeSize, rect.size.x);
    const float x = rect.min.x + (rect.size.x - width) * AlignmentFactors(field.alignment).x;
    AddRect(Rect{glm::vec2(x, rect.center().y - pixelSize * 0.5f), glm::vec2(width, pixelSize)}, kSelection,
            0.0f);
  }
  // Added after the selection band so that it lies over it. With no text the returned end is the
  // alignment point, which still gives the caret a place.
  const float end = AddText(rect, field.text(), pixelSize, field.alignment, field.textColor, face);
  // One cycle lasts two blink intervals: at 2.3 seconds the remainder is 0.3 and the caret shows,
  // at 2.7 it is 0.7 and the caret is off.
  const bool caretOn = std::fmod(seconds_, 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
  if (field.focused() && caretOn) {
    const float width = std::max(2.0f, 3.0f * scale);
    AddRect(Rect{glm::vec2(end + width * 0.5f, rect.center().y - pixelSize * 0.45f),
                 glm::vec2(width, pixelSize * 0.9f)},
            field.textColor, 0.0f);
  }
}

void UiDrawList::AddRect(const Rect& rect, Color color, float radius) {
  // Written as negated comparisons so that NaN is rejected too, along with empty sizes. The clamp
  // below then has a positive upper bound.
  if (!(color.a > 0.0f) || !(rect.size.x > 0.0f) || !(rect.size.y > 0.0f)) return;
  const glm::vec2 half = rect.size * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  // One rectangle has to cover the screen by itself; several bands that do so together leave the
  // flag unset.
  if (inBackdrop_ && color.a >= 1.0f && r == 0.0f && rect.min.x <= 0.0f && rect.min.y <= 0.0f &&
      rect.max().x >= screen_.x && rect.max().y >= screen_.y)
    coversScreen_ = true;
  const glm::vec2 centre = rect.center();
  for (const glm::vec2& c : kCorners) {
    const glm::vec2 local = c * half;
    vertices_.push_back({centre + local, glm::vec2(0.0f), color, local, glm::vec3(half, r)});
  }
}

void UiDrawList::AddGlyph(const FontAtlas::Glyph& g, glm::vec2 pen, float scale, Color color) {
  // A glyph without a visible box, such as a space, adds no vertices; AddText still moves the pen
  // by its advance.
  if (g.quadMax.x <= g.quadMin.x || g.quadMax.y <= g.quadMin.y) return;
  // Glyph boxes grow downward from the baseline; the screen grows upward.
  const float x0 = pen.x + g.quadMin.x * scale, x1 = pen.x + g.quadMax.x * scale;
  // With the pen at y 100, scale 1 and a box from -20 to 5, the glyph spans 95 to 120. The flip is
  // why the lower corners take uvMax.y.
  const float y0 = pen.y - g.quadMax.y * scale, y1 = pen.y - g.quadMin.y * scale;
  const Vertex corners[4] = {
      {{x0, y0}, {g.uvMin.x, g.uvMax.y}, color, {}, {0, 0, kGlyphShape}},
      {{x1, y0}, {g.uvMax.x, g.uvMax.y}, color, {}, {0, 0, kGlyphShape}},
      {{x0, y1}, {g.uvMin.x, g.uvMin.y}, color, {}, {0, 0, kGlyphShape}},
      {{x1, y1}, {g.uvMax.x, g.uvMin.y}, color, {}, {0, 0, kGlyphShape}},
  };
  for (int i : {0, 1, 2, 2, 1, 3}) vertices_.push_back(corners[i]);
}

float UiDrawList::FittedSize(const FontAtlas& atlas, FontAtlas::Face face, std::string_view text,
                             float pixelSize, float width) {
  float widest = 0.0f;
  // `start` may equal the text's size, so an empty text or a trailing newline still counts as an
  // empty line. AddText splits lines the same way, and the loops must agree.
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, atlas.Width(face, text.substr(start, end - start)));
    start = end + 1;
  }
  // Text that would be 300 pixels wide at size 40 gets size 20 in a width of 150. The floor of one
  // pixel keeps the result positive for a rectangle without width.
  if (widest * pixelSize / FontAtlas::kBakeSize > width && widest > 0.0f)
    return std::max(width, 1.0f) * FontAtlas::kBakeSize / widest;
  return pixelSize;
}

float UiDrawList::DrawnTextSize(const FontAtlas& atlas, const Entity& object) {
  const UIText* text = object.Get<UIText>();
  const UIRect* rect = object.Get<UIRect>();
  const Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!text || !rect || !canvas || text->text().empty()) return 0.0f;
  return FittedSize(atlas, FaceFor(object, text->fontSize), text->text(),
                    text->fontSize * canvas->scaleFactor(), rect->ScreenRect().size.x);
}

float UiDrawList::AddText(const Rect& rect, std::string_view text, float pixelSize, TextAlignment alignment,
                          Color color, FontAtlas::Face face) {
  const glm::vec2 align = AlignmentFactors(alignment);
  if (!atlas_ || text.empty() || !(pixelSize > 0.0f) || !(color.a > 0.0f))
    return rect.min.x + rect.size.x * align.x;
  // The line count first, for the vertical place.
  int lines = 0;
  for (size_t start = 0; start <= text.size(); ++lines)
    start = std::min(text.find('\n', start), text.size()) + 1;
  const float scale = FittedSize(*atlas_, face, text, pixelSize, rect.size.x) / FontAtlas::kBakeSize;
  // A line is pixelSize high (the shrink keeps the spacing of the unshrunk text's lines).
  const float blockHeight = pixelSize * static_cast<float>(lines);
  // In a rectangle from y 0 to 100, a block 40 high starts at 100 for upper, 70 for middle and 40
  // for lower alignment. A block taller than the rectangle overflows it by the same rule.
  const float top = rect.max().y - (rect.size.y - blockHeight) * align.y;
  const float ascent = atlas_->ascent(face) * scale;
  const float descent = atlas_->descent(face) * scale;
  float lineEnd = rect.min.x;
  int line = 0;
  for (size_t start = 0; start <= text.size(); ++line) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view content = text.substr(start, end - start);
    const float width = atlas_->Width(face, content) * scale;
    // The line's ascent-to-descent box sits in the middle of its pixelSize slot.
    const float slotTop = top - pixelSize * static_cast<float>(line);
    // Baseline and line start are rounded to whole pixels; the advances within a line are not.
    const float baseline = std::round(slotTop - (pixelSize - (ascent - descent)) * 0.5f - ascent);
    glm::vec2 pen(std::round(rect.min.x + (rect.size.x - width) * align.x), baseline);
    for (size_t i = 0; i < content.size();) {
      // NextCodepoint also moves `i` past the character it reads, which is what brings this loop
      // to its end.
      const FontAtlas::Glyph& g = atlas_->Get(face, FontAtlas::NextCodepoint(content, i));
      AddGlyph(g, pen, scale, color);
      pen.x += g.advance * scale;
    }
    lineEnd = pen.x;
    start = end + 1;
  }
  return lineEnd;
}

// Compares triangles by their place in the list, in every vertex field, so a change of colour
// alone counts. A triangle that moves from x 10..20 to 30..40 yields 10..40, which takes in the
// place it left.
std::optional<Rect> UiDrawList::ChangedArea(const std::vector<Vertex>& before,
                                            const std::vector<Vertex>& after) {
  if (before.size() != after.size()) return std::nullopt;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  bool any = false;
  for (size_t t = 0; t + 3 <= after.size(); t += 3) {
    if (before[t] == after[t] && before[t + 1] == after[t + 1] && before[t + 2] == after[t + 2]) continue;
    any = true;
    for (size_t i = t; i < t + 3; ++i) {
      lo = glm::min(lo, glm::min(before[i].position, after[i].position));
      hi = glm::max(hi, glm::max(before[i].position, after[i].position));
    }
  }
  if (!any) return Rect{};
  return Rect{lo, hi - lo};
}

}  // namespace sky
