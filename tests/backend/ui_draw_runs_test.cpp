#include "backend/ui_draw_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

using Vertex = UiDrawList::Vertex;
using Shading = UiDrawRuns::Shading;

struct Box {
  glm::vec2 min, max;
  float Area() const { return std::max(0.0f, max.x - min.x) * std::max(0.0f, max.y - min.y); }
};

Box BoxOf(const Vertex* quad) {
  Box b{quad[0].position, quad[0].position};
  for (size_t k = 1; k < 6; ++k) {
    b.min = glm::min(b.min, quad[k].position);
    b.max = glm::max(b.max, quad[k].position);
  }
  return b;
}

Box Overlap(const Box& a, const Box& b) {
  return Box{glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

// The rounded shader's distance from the edge at an offset from the rectangle's centre.
float EdgeDistance(glm::vec2 local, const glm::vec3& shape) {
  const glm::vec2 q = glm::abs(local) - glm::vec2(shape) + shape.z;
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - shape.z;
}

Shading ShadingAt(const UiDrawRuns& runs, size_t vertex) {
  for (const UiDrawRuns::Run& run : runs.runs())
    if (vertex >= run.first && vertex < run.first + run.count) return run.shading;
  ADD_FAILURE() << "vertex " << vertex << " is in no run";
  return Shading::Rounded;
}

// A 1080 x 1920 screen, one pixel a canvas unit, with a backdrop canvas and one over the scene.
class UiDrawRunsWorld : public ::testing::Test {
 protected:
  UiDrawRunsWorld() {
    world.System<EventSystem>();
    back = &world.Create("Backdrop").Add<Canvas>();
    back->sortingOrder = -1;
    front = &world.Create("Canvas").Add<Canvas>();
  }
  Entity& Panel(Canvas* canvas, glm::vec2 centre, glm::vec2 size, Color color, float radius) {
    Entity& o = world.Create("Panel " + std::to_string(++panels), &canvas->transform());
    UIRect& r = o.Add<UIRect>();
    r.offsetFromAnchors = centre;
    r.sizeBeyondAnchors = size;
    o.Add<UIImage>(color).cornerRadius = radius;
    return o;
  }
  void Build(bool plainInsides = true) {
    world.Step(1.0f / 60.0f);
    list.Build(world, nullptr, 0.0);
    runs.Build(list, plainInsides);
  }

  // Any two quads of different rectangles that share a pixel come in the list's order (each
  // rectangle of these tests has a colour of its own).
  void ExpectOverlapsInListOrder() const {
    const std::vector<Vertex>& from = list.vertices();
    const auto rectangleOf = [&](const Vertex& v) {
      for (size_t k = 0; k < from.size(); k += 6)
        if (from[k].color == v.color) return k / 6;
      ADD_FAILURE() << "a piece of no rectangle";
      return size_t{0};
    };
    const std::vector<Vertex>& drawn = runs.vertices();
    for (size_t i = 0; i < drawn.size(); i += 6)
      for (size_t j = 0; j < i; j += 6) {
        const size_t a = rectangleOf(drawn[j]), b = rectangleOf(drawn[i]);
        if (a == b || Overlap(BoxOf(&drawn[i]), BoxOf(&drawn[j])).Area() <= 0.0f) continue;
        EXPECT_LT(a, b) << "rectangle " << b << " is drawn before " << a << ", which lies under it";
      }
  }

  World world;
  Canvas* back = nullptr;
  Canvas* front = nullptr;
  int panels = 0;
  UiDrawList list;
  UiDrawRuns runs;
};

TEST_F(UiDrawRunsWorld, PiecesTileEachRectangleOnceAndThePlainOnesAreCoveredWhole) {
  struct Case {
    const char* name;
    glm::vec2 centre, size;
    float radius, alpha;
    bool split;
  };
  const Case cases[] = {
      {"a square panel", {0, 0}, {600, 300}, 0.0f, 0.8f, true},
      {"a rounded button off the pixel grid", {100.3f, -40.7f}, {240.5f, 150.25f}, 36.0f, 1.0f, true},
      {"a pill, rounded all along its short side", {0, 300}, {700, 120}, 60.0f, 0.9f, true},
      {"a hill with corners wider than its straight part", {0, -500}, {1000, 400}, 380.0f, 1.0f, true},
      {"a half-pixel radius", {0, 700}, {500, 200}, 0.4f, 1.0f, true},
      {"a small badge", {300, 300}, {30, 30}, 8.0f, 1.0f, false},
      {"a round dot", {-300, 300}, {90, 90}, 45.0f, 1.0f, false},
      {"a nearly invisible veil", {0, 0}, {1080, 1920}, 0.0f, 0.001f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& panel = Panel(front, c.centre, c.size, Color(0.2f, 0.4f, 0.6f, c.alpha), c.radius);
    Build();
    ASSERT_EQ(list.vertices().size(), 6u);
    const Vertex& whole = list.vertices()[0];
    const Box box = BoxOf(&whole);
    const glm::vec2 centre = whole.position - whole.local;
    const std::vector<Vertex>& pieces = runs.vertices();
    ASSERT_EQ(pieces.size() % 6, 0u);
    EXPECT_EQ(pieces.size() > 6, c.split);
    float area = 0.0f, plainArea = 0.0f;
    for (size_t i = 0; i < pieces.size(); i += 6) {
      const Box b = BoxOf(&pieces[i]);
      EXPECT_GE(b.min.x, box.min.x);
      EXPECT_GE(b.min.y, box.min.y);
      EXPECT_LE(b.max.x, box.max.x);
      EXPECT_LE(b.max.y, box.max.y);
      for (size_t j = 0; j < i; j += 6)
        EXPECT_LT(Overlap(b, BoxOf(&pieces[j])).Area(), 1e-3f) << i << " and " << j;
      area += b.Area();
      for (size_t k = i; k < i + 6; ++k) {
        EXPECT_NEAR(pieces[k].position.x - pieces[k].local.x, centre.x, 1e-3f);
        EXPECT_NEAR(pieces[k].position.y - pieces[k].local.y, centre.y, 1e-3f);
        EXPECT_EQ(pieces[k].shape, whole.shape);
        EXPECT_EQ(pieces[k].color, whole.color);
      }
      if (ShadingAt(runs, i) != Shading::Plain) continue;
      plainArea += b.Area();
      // The distance is convex: at most -0.5 at the corners, it is so everywhere inside, and the
      // rounded shader's coverage there is 1.
      for (size_t k = i; k < i + 6; ++k) EXPECT_LE(EdgeDistance(pieces[k].local, whole.shape), -0.5f) << k;
    }
    EXPECT_NEAR(area, box.Area(), box.Area() * 1e-5f);
    if (c.split) {
      EXPECT_GT(plainArea, 0.8f * box.Area() - 2.0f * (c.size.x + c.size.y) * (c.radius + 1.0f));
    }
    world.Destroy(panel);
  }
}

TEST_F(UiDrawRunsWorld, CutRectangleIsTiledWhereItIsLeftAndKeepsItsRounding) {
  // A full-screen band under an opaque one that covers its top: the draw list has cut it to what
  // shows, its centre where it was.
  Panel(back, {0, 0}, {1080, 1920}, Color(0.5f, 0.6f, 0.9f, 1), 0.0f);
  Panel(back, {0, 660}, {1080, 600}, Color(0.3f, 0.4f, 0.8f, 1), 0.0f);
  Build();
  ASSERT_EQ(list.vertices().size(), 12u);
  const Box cut = BoxOf(&list.vertices()[0]);
  ASSERT_EQ(cut.max.y, 1320.0f) << "the list cut the lower band";
  float area = 0.0f;
  for (size_t i = 0; i < runs.backdropCount(); i += 6) {
    const Box b = BoxOf(&runs.vertices()[i]);
    if (b.max.y <= cut.max.y) area += b.Area();
  }
  EXPECT_NEAR(area, cut.Area(), 1e-3f * cut.Area()) << "the pieces of the cut band fill it and no more";
}

TEST_F(UiDrawRunsWorld, RunsFollowTheListsOrderAndNeverSpanTheBackdropAndTheOverlay) {
  Panel(back, {0, 0}, {1080, 1920}, Color(0.5f, 0.6f, 0.9f, 1), 0.0f);
  Panel(back, {200, 500}, {400, 160}, Color(1, 1, 1, 0.9f), 80.0f);
  Panel(front, {0, 800}, {1080, 320}, Color(0.1f, 0.2f, 0.4f, 0.7f), 0.0f);
  Panel(front, {300, -700}, {150, 150}, Color(0.3f, 0.3f, 0.4f, 1), 30.0f);
  Build(false);
  EXPECT_EQ(runs.backdropCount(), list.backdropCount());
  ASSERT_EQ(runs.vertices().size(), list.vertices().size()) << "without plain insides nothing is cut";
  for (size_t k = 0; k < runs.vertices().size(); ++k)
    EXPECT_EQ(runs.vertices()[k].position, list.vertices()[k].position);
  EXPECT_EQ(runs.runs().size(), 2u) << "one rounded run behind the scene, one over it";

  Build();
  const auto& r = runs.runs();
  size_t next = 0;
  for (const UiDrawRuns::Run& run : r) {
    EXPECT_EQ(run.first, next) << "runs follow one another";
    EXPECT_FALSE(run.first < runs.backdropCount() && run.first + run.count > runs.backdropCount());
    next = run.first + run.count;
  }
  EXPECT_EQ(next, runs.vertices().size());
  EXPECT_TRUE(std::any_of(r.begin(), r.end(), [](const auto& run) { return run.shading == Shading::Plain; }));
  ExpectOverlapsInListOrder();
}

TEST_F(UiDrawRunsWorld, RowOfButtonsWithBadgesTakesOneRunAProgramAndLayer) {
  // Each button is cut into rounded and plain pieces, and its badge lies over its plain inside: in
  // the list's order that was three runs a button. Buttons do not overlap one another, so all of
  // them go first, their badges after.
  for (int i = 0; i < 6; ++i) {
    const float x = -450.0f + 180.0f * static_cast<float>(i);
    Panel(front, {x, 0}, {160, 160}, Color(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1), 20.0f);
    Panel(front, {x + 20, 20}, {30, 30}, Color(0.9f, 0.1f * static_cast<float>(i), 0.2f, 1), 15.0f);
  }
  Build();
  EXPECT_EQ(runs.runs().size(), 3u) << "the buttons' rounded pieces, their plain insides, the badges";
  ExpectOverlapsInListOrder();
  // Far beyond the grid that finds neighbours (all in its last cells), overlaps still keep their order.
  const size_t onScreen = list.vertices().size();
  Panel(front, {9.0e5f, 4.0e5f}, {400, 400}, Color(0.3f, 0.3f, 0.3f, 1), 30.0f);
  Panel(front, {9.0e5f, 4.0e5f}, {60, 60}, Color(0.6f, 0.3f, 0.3f, 1), 30.0f);
  Panel(front, {9.0e5f + 600.0f, 4.0e5f}, {400, 400}, Color(0.3f, 0.6f, 0.3f, 1), 30.0f);
  Build();
  ASSERT_EQ(list.vertices().size(), onScreen + 18) << "the list keeps rectangles off the screen";
  ExpectOverlapsInListOrder();
}

}  // namespace
}  // namespace sky
