/*
 * Builds small canvas worlds, turns them into draw lists and checks the vertices that come out.
 * The fixture's helpers place the elements, Build steps the world and then fills the list, and
 * Quads groups the vertices by six so that a test can compare boxes, colours and drawing order. A
 * new Build replaces the list's content, so quads must be read after the Build they belong to. The
 * loaded font is shared by the fixture's tests, while world and list belong to a single test. The
 * last test needs no world and compares vertex lists made by hand.
 */
#include "backend/ui_draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/access/text_size.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Vertex = UiDrawList::Vertex;

// Rectangles and glyphs of a draw list, six vertices each.
struct Quad {
  // Lower left and upper right corner in pixels; y grows upward, so a larger y is higher on the
  // screen.
  glm::vec2 min, max;
  Color color;
  // Told from the sign of shape.z: negative marks a glyph, zero or more a rectangle.
  bool glyph;
  // The raw shape.z, a corner radius in pixels for a rectangle. For a glyph it is negative and no
  // radius.
  float radius;
};

// The bounds first and last count vertices, not quads: 12 vertices give two quads, and first = 6
// leaves just the second. An incomplete group of six at the end is dropped.
std::vector<Quad> Quads(const std::vector<Vertex>& vertices, size_t first = 0, size_t last = SIZE_MAX) {
  std::vector<Quad> quads;
  last = std::min(last, vertices.size());
  for (size_t i = first; i + 6 <= last; i += 6) {
    // The box starts at the first vertex rather than at zero, which would stretch it to the
    // screen's corner. Colour and shape are taken from this vertex alone; the other five are not
    // compared with it.
    Quad q{vertices[i].position, vertices[i].position, vertices[i].color, vertices[i].shape.z < 0.0f,
           vertices[i].shape.z};
    for (size_t k = i; k < i + 6; ++k) {
      q.min = glm::min(q.min, vertices[k].position);
      q.max = glm::max(q.max, vertices[k].position);
    }
    quads.push_back(q);
  }
  return quads;
}

// Keeps the order of the list, so an index into the result still tells what is drawn over what.
std::vector<Quad> Rects(const std::vector<Quad>& quads) {
  std::vector<Quad> out;
  for (const Quad& q : quads)
    if (!q.glyph) out.push_back(q);
  return out;
}
std::vector<Quad> Glyphs(const std::vector<Quad>& quads) {
  std::vector<Quad> out;
  for (const Quad& q : quads)
    if (q.glyph) out.push_back(q);
  return out;
}

// A 1080 x 1920 screen (one pixel a canvas unit) with one canvas, and the font when the machine has it.
class UiDrawListWorld : public ::testing::Test {
 protected:
  // Loads the font once for the whole suite. When loading fails font_ goes back to null, and that
  // null is what Build then hands to the list.
  static void SetUpTestSuite() {
    font_ = new FontAtlas();
    std::string error;
    if (!font_->Load(FontAtlas::DefaultPath(FontAtlas::Face::Regular),
                     FontAtlas::DefaultPath(FontAtlas::Face::Bold), &error)) {
      delete font_;
      font_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }

  // Runs for each test, so a test starts with one canvas and nothing on it. This canvas keeps the
  // default sorting order, which places it in front of the scene and not in the backdrop.
  UiDrawListWorld() {
    world.System<EventSystem>();
    canvas = &world.Create("Canvas").Add<Canvas>();
  }

  // Adds a rectangle to the given parent, or to the fixture's canvas when parent is null. The
  // centre is an offset from the anchors and the size is added to their span: {0, 0} on the canvas
  // lands at pixel (540, 960), and {100, 0} would move it to (640, 960).
  Entity& Element(const std::string& name, glm::vec2 centre, glm::vec2 size, Transform* parent = nullptr) {
    Entity& o = world.Create(name, parent ? parent : &canvas->transform());
    UIRect& r = o.Add<UIRect>();
    r.offsetFromAnchors = centre;
    r.sizeBeyondAnchors = size;
    return o;
  }
  Entity& Panel(const std::string& name, Color color, glm::vec2 centre = {0, 0}, glm::vec2 size = {200, 100},
                Transform* parent = nullptr) {
    Entity& o = Element(name, centre, size, parent);
    o.Add<UIImage>(color);
    return o;
  }
  // The entity is named "Label" whatever its text, and a later test finds it by that name.
  UIText& Label(const std::string& text, glm::vec2 centre, glm::vec2 size, TextAlignment alignment,
                Transform* parent = nullptr) {
    UIText& t = Element("Label", centre, size, parent).Add<UIText>(text);
    t.alignment = alignment;
    return t;
  }
  // The step has to come before the list is built, so that the list reads the world after its
  // update. The seconds are the clock of the caret's blink and do not move the world, which
  // advances by one frame per call.
  void Build(double seconds = 0.0) {
    world.Step(kFrame);
    list.Build(world, font_, seconds);
  }
  void RequireFont() {
    if (!font_) GTEST_SKIP() << "no DejaVu font on this machine";
  }

  static FontAtlas* font_;
  World world;
  Canvas* canvas = nullptr;
  UiDrawList list;
};
FontAtlas* UiDrawListWorld::font_ = nullptr;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

// The canvases are created in the order 0, -1, 5, so drawing them as created would put the grey
// panel after the red, green and blue ones. Within a canvas a child follows its parent and comes
// before the parent's next sibling.
TEST_F(UiDrawListWorld, DrawsInHierarchyOrderAndCanvasOrderWithBackdropFirst) {
  Entity& window = Panel("Window", kRed);
  Panel("Child", kGreen, {0, 0}, {50, 50}, &window.transform());
  Panel("Sibling", kBlue, {300, 0});
  Canvas& back = world.Create("Backdrop").Add<Canvas>();
  back.sortingOrder = -1;
  Panel("Sky", kGrey, {0, 0}, {1080, 1920}, &back.transform());
  Canvas& top = world.Create("Overlay").Add<Canvas>();
  top.sortingOrder = 5;
  Panel("Ad", Color(1, 1, 0, 1), {0, 0}, {10, 10}, &top.transform());
  Build();

  const std::vector<Quad> quads = Quads(list.vertices());
  // Stops the test here on a wrong count, since the lines below index the quads.
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_EQ(quads[0].color, kGrey);
  EXPECT_EQ(quads[1].color, kRed);
  EXPECT_EQ(quads[2].color, kGreen);
  EXPECT_EQ(quads[3].color, kBlue);
  EXPECT_EQ(quads[4].color, Color(1, 1, 0, 1));
  EXPECT_EQ(list.backdropCount(), 6u) << "only the negative canvas goes behind the scene";
  // The centre (540, 960) less half of 200 x 100; the upper corner adds the same half.
  EXPECT_EQ(quads[1].min, glm::vec2(440, 910));
  EXPECT_EQ(quads[1].max, glm::vec2(640, 1010));
  EXPECT_TRUE(list.backdropCoversScreen()) << "the grey backdrop fills the screen";
}

TEST_F(UiDrawListWorld, BackdropCoversTheScreenOnlyWhenOpaqueSquareAndWholeScreen) {
  Canvas& back = world.Create("Backdrop").Add<Canvas>();
  back.sortingOrder = -1;
  struct Case {
    glm::vec2 size;
    Color color;
    float radius;
    bool covers;
  };
  // Two sizes that cover, then one fault at a time: 1900 high leaves 10 pixels open at the top and
  // at the bottom, alpha 0.9 lets the scene through, and a radius of 30 opens the corners.
  const Case cases[] = {
      {{4000, 4000}, kGrey, 0.0f, true},   {{1080, 1920}, kGrey, 0.0f, true},
      {{1080, 1900}, kGrey, 0.0f, false},  {{4000, 4000}, Color(0.5f, 0.5f, 0.5f, 0.9f), 0.0f, false},
      {{1080, 1920}, kGrey, 30.0f, false},
  };
  for (const Case& c : cases) {
    Entity& sky = Panel("Sky", c.color, {0, 0}, c.size, &back.transform());
    sky.Get<UIImage>()->cornerRadius = c.radius;
    Build();
    EXPECT_EQ(list.backdropCoversScreen(), c.covers) << c.size.x << "x" << c.size.y << " radius " << c.radius;
    // Without this the first panel, 4000 x 4000 and opaque, would still cover the screen in the
    // cases that expect false.
    world.Destroy(sky);
  }
  Panel("Front", kGrey, {0, 0}, {4000, 4000});
  Build();
  EXPECT_FALSE(list.backdropCoversScreen()) << "a canvas in front of the scene is no backdrop";
}

float Area(const Quad& q) {
  return (q.max.x - q.min.x) * (q.max.y - q.min.y);
}

// With the screen's centre at y 960, Low spans -1040..2960, Middle 720..1920 and High 1270..1920.
// Low should keep 0..720 and Middle 720..1270, while High has no opaque cover and stays as it is,
// even where it reaches past the screen's sides.
TEST_F(UiDrawListWorld, OpaqueBandsCutAwayWhatTheyHideBelowThem) {
  // Three sky bands stacked from the top, as a backdrop paints them: low fills the screen, middle
  // and high cover the upper parts. Each pixel should be shaded once.
  Panel("Low", kGrey, {0, 0}, {4000, 4000});
  Panel("Middle", kGreen, {0, 360}, {4000, 1200});  // y 720..1920 and beyond
  Panel("High", kBlue, {0, 635}, {4000, 650});      // y 1270..1920
  // Lies at y 1610..1710, inside High. Its alpha and its rounding would each be enough to keep it
  // from cutting anything.
  Entity& cloud = Panel("Cloud", Color(1, 1, 1, 0.85f), {0, 700}, {300, 100});
  cloud.Get<UIImage>()->cornerRadius = 40.0f;
  // Spans x 40..1040 and y -5..45. It leaves 40 pixels of Low open on either side, so cutting
  // Low's lower edge up to 45 would leave holes there; Low must still start at 0.
  Panel("Thin", kRed, {0, -940}, {1000, 50});  // at the bottom, but not the full width of what lies under it
  Build();
  const std::vector<Quad> quads = Quads(list.vertices());
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_EQ(quads[0].min, glm::vec2(0, 0)) << "the low band is cut to the screen";
  EXPECT_EQ(quads[0].max, glm::vec2(1080, 720)) << "and ends where the middle band starts";
  EXPECT_EQ(quads[1].min.y, 720.0f);
  EXPECT_EQ(quads[1].max.y, 1270.0f) << "the middle band ends where the top band starts";
  EXPECT_EQ(quads[2].max - quads[2].min, glm::vec2(4000, 650)) << "the top band is whole";
  EXPECT_EQ(quads[3].max - quads[3].min, glm::vec2(300, 100)) << "a see-through cloud hides nothing";
  // Every vertex keeps its offset from the rectangle's own centre, so rounding shades as before.
  for (size_t k = 0; k < 6; ++k) {
    const Vertex& v = list.vertices()[k];
    // The local offset is measured from the centre before the cut. Taken from what is left of Low,
    // y 0..720, the centre would come out as (540, 360) and the rounding would be shaded in the
    // wrong place.
    EXPECT_EQ(v.position - v.local, glm::vec2(540, 960)) << k;
  }
}

// The four squares share a centre and grow in drawing order, so each one covers those before it
// completely. What differs is whether the cover is opaque and square.
TEST_F(UiDrawListWorld, FullyHiddenRectangleCollapsesAndTranslucentCoverCutsNothing) {
  Panel("Under", kRed, {0, 0}, {200, 200});
  Panel("Over", kBlue, {0, 0}, {400, 400});
  Panel("Glass", Color(0, 1, 0, 0.5f), {0, 0}, {800, 800});
  Panel("Round", kGrey, {0, 0}, {1000, 1000}).Get<UIImage>()->cornerRadius = 10.0f;
  Build();
  const std::vector<Quad> quads = Quads(list.vertices());
  // The hidden rectangle keeps its six vertices and merely shrinks to no area, so the later quads
  // keep their indices.
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(Area(quads[0]), 0.0f) << "wholly under an opaque rectangle: nothing left to shade";
  EXPECT_EQ(Area(quads[1]), 400.0f * 400.0f) << "glass and rounded rectangles do not count as covers";
}

// Unlike a covered rectangle, which collapses but stays in the list, these leave no vertices at
// all: inactive entities, a child of an inactive parent, a disabled image, alpha 0 and a height of
// 0.
TEST_F(UiDrawListWorld, LeavesOutWhatIsNotShown) {
  Panel("Hidden", kRed).SetActive(false);
  Entity& parent = Panel("HiddenParent", kRed);
  Panel("UnderHidden", kGreen, {0, 0}, {10, 10}, &parent.transform());
  parent.SetActive(false);
  Panel("Disabled", kRed).Get<UIImage>()->SetEnabled(false);
  Panel("Clear", Color(1, 1, 1, 0));
  Panel("Flat", kRed, {0, 0}, {100, 0});
  Panel("Shown", kBlue);
  // A canvas inside another canvas is drawn with its parent, not a second time.
  Entity& nested = world.Create("Nested", &canvas->transform());
  nested.Add<Canvas>();
  Build();
  const std::vector<Quad> quads = Quads(list.vertices());
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].color, kBlue);
}

// At half the reference size lengths are halved: 400 x 200 becomes 200 x 100 and the radius 40
// becomes 20. A radius left in canvas units would look twice as round.
TEST_F(UiDrawListWorld, ButtonImageShowsItsStateAndCornersFollowTheScale) {
  world.SetScreenSize({540, 960});  // half the reference: half a pixel a canvas unit
  Entity& button = Panel("Button", kRed, {0, 0}, {400, 200});
  button.Get<UIImage>()->cornerRadius = 40.0f;
  UIButton& control = button.Add<UIButton>();
  control.SetInteractable(false);
  Build();
  const std::vector<Quad> quads = Quads(list.vertices());
  ASSERT_EQ(quads.size(), 1u);
  // The tint multiplies the image's own colour and does not replace it.
  EXPECT_EQ(quads[0].color, kRed * control.disabledTint);
  EXPECT_FLOAT_EQ(quads[0].radius, 20.0f);
  EXPECT_EQ(quads[0].max - quads[0].min, glm::vec2(200, 100));
}

// The fill is 400 * value / 10 wide: 2.5 gives 100, and 99 is held at the maximum of 10 and gives
// 400. A value of 0 adds no fill quad, so the track stands alone.
TEST_F(UiDrawListWorld, SliderIsTrackThenFillUpToItsValue) {
  UISlider& slider = Element("Slider", {0, 0}, {400, 40}).Add<UISlider>();
  slider.SetMaxValue(10.0f);
  struct Case {
    float value;
    size_t quads;
    // Compared when two quads are expected; the case without a fill does not read it.
    float fillWidth;
  };
  for (const Case& c :
       {Case{0.0f, 1, 0.0f}, Case{2.5f, 2, 100.0f}, Case{10.0f, 2, 400.0f}, Case{99.0f, 2, 400.0f}}) {
    slider.SetValue(c.value);
    Build();
    const std::vector<Quad> quads = Quads(list.vertices());
    ASSERT_EQ(quads.size(), c.quads) << c.value;
    EXPECT_EQ(quads[0].color, slider.backgroundColor);
    EXPECT_EQ(quads[0].max.x - quads[0].min.x, 400.0f);
    if (c.quads == 2) {
      EXPECT_EQ(quads[1].color, slider.fillColor);
      EXPECT_FLOAT_EQ(quads[1].min.x, quads[0].min.x) << "filled from the left";
      EXPECT_FLOAT_EQ(quads[1].max.x - quads[1].min.x, c.fillWidth) << c.value;
    }
  }
}

TEST_F(UiDrawListWorld, TextSitsWhereItsAlignmentPutsIt) {
  RequireFont();
  // A 600 x 200 box centred at (540, 960): x 240..840, y 860..1060.
  struct Case {
    TextAlignment alignment;
    float left, right, bottom, top;  // the glyphs' box must lie within these bounds
  };
  // The corner alignments must keep to their own quarter of the box, so centred text would fail
  // them. The middle one gets narrower bounds around (540, 960), so text pushed to an edge fails
  // there.
  const Case cases[] = {
      {TextAlignment::UpperLeft, 240, 540, 960, 1060},
      {TextAlignment::MiddleCenter, 340, 740, 900, 1020},
      {TextAlignment::LowerRight, 540, 840, 860, 960},
  };
  for (const Case& c : cases) {
    UIText& label = Label("Skylift", {0, 0}, {600, 200}, c.alignment);
    Build();
    const std::vector<Quad> glyphs = Glyphs(Quads(list.vertices()));
    // One glyph for each of the seven letters.
    ASSERT_EQ(glyphs.size(), 7u);
    glm::vec2 lo = glyphs[0].min, hi = glyphs[0].max;
    for (const Quad& g : glyphs) {
      lo = glm::min(lo, g.min);
      hi = glm::max(hi, g.max);
      EXPECT_EQ(g.color, label.color());
    }
    EXPECT_GE(lo.x, c.left) << static_cast<int>(c.alignment);
    EXPECT_LE(hi.x, c.right) << static_cast<int>(c.alignment);
    EXPECT_GE(lo.y, c.bottom) << static_cast<int>(c.alignment);
    EXPECT_LE(hi.y, c.top) << static_cast<int>(c.alignment);
    // A label left behind would add its seven glyphs to the next case's count.
    world.Destroy(label.entity());
  }
}

TEST_F(UiDrawListWorld, LongTextShrinksIntoItsBoxAndLinesStackDownward) {
  RequireFont();
  Label("Население города растёт с каждым новым домом", {0, 0}, {300, 100}, TextAlignment::MiddleCenter);
  Build();
  std::vector<Quad> glyphs = Glyphs(Quads(list.vertices()));
  ASSERT_FALSE(glyphs.empty());
  for (const Quad& g : glyphs) {
    // The box spans x 390..690; a glyph's quad may stick out by one pixel on either side.
    EXPECT_GE(g.min.x, 389.0f);
    EXPECT_LE(g.max.x, 691.0f);
  }
  world.Destroy(*world.FindByName("Label"));
  Label("AAA\nBBB", {0, 0}, {600, 400}, TextAlignment::MiddleCenter).fontSize = 60.0f;
  Build();
  glyphs = Glyphs(Quads(list.vertices()));
  // The line break draws nothing, so glyphs 0 to 2 are the first line and 3 to 5 the second.
  ASSERT_EQ(glyphs.size(), 6u);
  EXPECT_GT(glyphs[0].min.y, glyphs[3].max.y) << "the second line lies below the first";
  // A and B both stand on the baseline, so the gap between their lower edges is the line height,
  // here equal to the font size of 60.
  EXPECT_NEAR(glyphs[0].min.y - glyphs[3].min.y, 60.0f, 1.0f) << "one line height apart";
}

// Larger text is drawn larger: a label that has the room keeps the larger size, one too narrow for it
// grows into its parent by as much as the text grew, and one whose parent has no more room breaks
// its line at the spaces while the lines fit its height; only then is it shrunk. The drawn rectangle
// the layout tests read is where the glyphs are.
TEST_F(UiDrawListWorld, LargerTextGrowsItsLabelOrBreaksItsLinesBeforeItShrinks) {
  RequireFont();
  struct Case {
    const char* text;
    // An x of 0, here or in labelSize, is a mark to replace it with the measured width of the
    // text.
    glm::vec2 parentSize;
    glm::vec2 labelSize;
    TextAlignment alignment;
    int lines;  // as drawn at the larger size
  };
  const Case cases[] = {
      {"Short", {900, 200}, {400, 100}, TextAlignment::MiddleCenter, 1},                   // room enough
      {"A label as wide as its box", {900, 200}, {0, 100}, TextAlignment::MiddleLeft, 1},  // grows right
      {"A label as wide as its box", {900, 200}, {0, 100}, TextAlignment::MiddleCenter, 1},
      {"Two words only", {0, 200}, {0, 200}, TextAlignment::MiddleCenter, 2},  // no room around: two lines
  };
  for (const Case& c : cases) {
    Entity& parent = Element("Parent", {0, 0}, c.parentSize);
    UIText& label = Label(c.text, {0, 0}, c.labelSize, c.alignment, &parent.transform());
    label.fontSize = 40.0f;
    // A box exactly as wide as the text at the normal size.
    const float width = font_->Width(FontAtlas::Face::Regular, c.text) * 40.0f / FontAtlas::kBakeSize;
    UIRect& rect = *label.entity().Get<UIRect>();
    // The extra unit keeps rounding from making the text too wide for its box at the normal size.
    if (c.labelSize.x == 0.0f) rect.sizeBeyondAnchors.x = width + 1.0f;
    if (c.parentSize.x == 0.0f) parent.Get<UIRect>()->sizeBeyondAnchors.x = width + 1.0f;
    world.System<TextSize>().Set(TextSize::Size::Normal);
    Build();
    const float normal = UiDrawList::DrawnTextSize(*font_, label.entity());
    world.System<TextSize>().Set(TextSize::Size::Large);
    Build();
    const float large = UiDrawList::DrawnTextSize(*font_, label.entity());
    // From 40 the text must reach at least 52, less a little for rounding; a label that was shrunk
    // to fit would fall short.
    EXPECT_GE(large, normal * 1.3f - 0.01f) << c.text;
    const Rect drawn = UiDrawList::DrawnTextRect(*font_, label.entity());
    // One line is 52 high and two are 104, which still fits the parent's height of 200.
    EXPECT_NEAR(drawn.size.y, 40.0f * 1.3f * static_cast<float>(c.lines), 0.5f) << c.text;
    const std::vector<Quad> glyphs = Glyphs(Quads(list.vertices()));
    ASSERT_FALSE(glyphs.empty()) << c.text;
    for (const Quad& g : glyphs) {
      EXPECT_GE(g.min.x, drawn.min.x - 3.0f) << c.text;
      EXPECT_LE(g.max.x, drawn.max().x + 3.0f) << c.text;
      EXPECT_GE(g.min.y, drawn.min.y - 3.0f) << c.text;
      EXPECT_LE(g.max.y, drawn.max().y + 3.0f) << c.text;
      EXPECT_GE(g.min.x, parent.Get<UIRect>()->ScreenRect().min.x - 3.0f) << c.text << ": inside the parent";
      EXPECT_LE(g.max.x, parent.Get<UIRect>()->ScreenRect().max().x + 3.0f) << c.text;
    }
    world.Destroy(parent);
  }
  // At the normal size nothing of it: a label too narrow shrinks, as it always did.
  world.System<TextSize>().Set(TextSize::Size::Normal);
  Entity& parent = Element("Parent", {0, 0}, {900, 200});
  UIText& label = Label("A label far too long for its box", {0, 0}, {200, 100}, TextAlignment::MiddleLeft,
                        &parent.transform());
  label.fontSize = 40.0f;
  Build();
  // The parent is 900 wide and has room to spare, yet the label must stay within its own 200 and
  // shrink.
  EXPECT_LT(UiDrawList::DrawnTextSize(*font_, label.entity()), 40.0f);
  EXPECT_LE(UiDrawList::DrawnTextRect(*font_, label.entity()).size.x, 200.5f);
}

TEST_F(UiDrawListWorld, FocusedInputFieldShowsSelectionAndBlinkingCaret) {
  RequireFont();
  Entity& box = Panel("BlocksInput", Color(1, 1, 1, 1), {0, 0}, {400, 100});
  UIInputField& field = box.Add<UIInputField>();
  field.SetText("12");
  Build();
  EXPECT_EQ(Rects(Quads(list.vertices())).size(), 1u) << "unfocused: only the box";
  EXPECT_EQ(Glyphs(Quads(list.vertices())).size(), 2u);

  // Focus also selects the whole text, which is why a band appears here and why the typed 5 later
  // replaces both digits.
  world.System<EventSystem>().SetFocus(&field);
  Build(0.1);
  std::vector<Quad> rects = Rects(Quads(list.vertices()));
  ASSERT_EQ(rects.size(), 3u) << "box, selection band, caret";
  // The caret is drawn after the box and the band, so it is the last of the three.
  const float caretX = rects[2].min.x;
  const float textRight = Glyphs(Quads(list.vertices())).back().max.x;
  EXPECT_NEAR(caretX, textRight, 8.0f) << "the caret follows the text";

  Build(0.6);  // the blink's dark half
  // The box and the selection band remain; the caret alone goes dark.
  EXPECT_EQ(Rects(Quads(list.vertices())).size(), 2u);

  world.System<EventSystem>().TypeText("5");
  // At 1.1 the caret is lit again as at 0.1, so a count of two can't come from a dark caret and a
  // leftover band.
  Build(1.1);
  rects = Rects(Quads(list.vertices()));
  EXPECT_EQ(rects.size(), 2u) << "after typing nothing is selected: box and caret";
  EXPECT_EQ(Glyphs(Quads(list.vertices())).size(), 1u);
}

TEST_F(UiDrawListWorld, WithoutAFontRectanglesStillDraw) {
  Panel("Box", kRed);
  Label("text", {0, 0}, {100, 100}, TextAlignment::MiddleCenter);
  world.Step(kFrame);
  // Calls the list directly, because the fixture's Build would pass the loaded font. The label
  // then adds nothing and the box is the one quad.
  list.Build(world, nullptr, 0.0);
  EXPECT_EQ(Quads(list.vertices()).size(), 1u);
}

// The part of the screen a frame must draw again when only its UI changed: both places of each
// triangle that differs, nothing when none does, and the whole screen when the lists differ in length.
TEST(UiDrawListChangedArea, CoversBothPlacesOfEveryChangedTriangle) {
  const auto triangle = [](glm::vec2 at, float size) {
    std::vector<UiDrawList::Vertex> t(3);
    t[0].position = at;
    t[1].position = at + glm::vec2(size, 0.0f);
    t[2].position = at + glm::vec2(0.0f, size);
    return t;
  };
  // Vertices 0 to 2 are the small triangle and 3 to 5 the one that stays.
  std::vector<UiDrawList::Vertex> before = triangle({10, 10}, 5);
  const std::vector<UiDrawList::Vertex> still = triangle({100, 100}, 20);
  before.insert(before.end(), still.begin(), still.end());
  std::vector<UiDrawList::Vertex> after = before;
  // An empty rectangle means nothing to redraw; it is not the same as nullopt, which gives no area
  // at all.
  EXPECT_EQ(UiDrawList::ChangedArea(before, after), Rect{}) << "nothing changed";

  const std::vector<UiDrawList::Vertex> moved = triangle({30, 12}, 5);
  std::copy(moved.begin(), moved.end(), after.begin());
  // The old place spans 10..15 both ways, the new one x 30..35 and y 12..17; the box around both
  // is 25 x 7.
  EXPECT_EQ(UiDrawList::ChangedArea(before, after), (Rect{{10, 10}, {25, 7}})) << "from 10,10 to 35,17";

  after = before;
  // Vertex 4 belongs to the second triangle, and one changed corner marks that whole triangle.
  after[4].color.a = 0.5f;
  EXPECT_EQ(UiDrawList::ChangedArea(before, after), (Rect{{100, 100}, {20, 20}})) << "a colour alone";

  after.resize(3);
  EXPECT_EQ(UiDrawList::ChangedArea(before, after), std::nullopt);
}

}  // namespace
}  // namespace sky
