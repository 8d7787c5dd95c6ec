#include "platform/ui/hint_bubble.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/access/announcer.h"
#include "platform/access/reduced_motion.h"
#include "platform/access/text_size.h"
#include "platform/core/ambient_motion.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/text/text_lines.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

constexpr const char* kPointDown = "\u25BC";
constexpr const char* kPointUp = "\u25B2";

int LineCount(const std::string& s) {
  return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// Larger text takes as many characters a line as the card holds at that size: the hint's lines break
// again, shorter by the text's scale, and the card grows taller for them.
std::string ShownLines(const std::string& line, float textScale) {
  if (!(textScale > 1.0f)) return line;
  size_t longest = 0;
  for (size_t start = 0; start <= line.size();) {
    const size_t end = std::min(line.find('\n', start), line.size());
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  const auto width = static_cast<size_t>(static_cast<float>(longest) / textScale);
  return TextLines::Wrap(line, std::max<size_t>(width, 12));
}

}  // namespace

void HintBubble::PointAt(glm::vec2 screenPoint, Side side, std::string_view line, std::string_view name) {
  if (name != name_) {
    time_ = shownTime_ = 0.0f;
    // A new hint is said once, as it appears; following its point says nothing.
    world().System<Announcer>().Say(line);
  }
  point_ = screenPoint;
  side_ = side;
  name_ = name;
  line_ = std::string(line);
  if (UIText* g = handGlyph.get()) g->SetText(side == Side::Above ? kPointDown : kPointUp);
  for (Entity* part : {card ? &card->entity() : nullptr, hand ? &hand->entity() : nullptr})
    if (part && !part->active()) part->SetActive(true);
  Place();
}

void HintBubble::Hide() {
  name_.clear();
  for (Entity* part : {card ? &card->entity() : nullptr, hand ? &hand->entity() : nullptr})
    if (part && part->active()) part->SetActive(false);
}

bool HintBubble::shown() const {
  return !name_.empty();
}

void HintBubble::OnFrame() {
  if (!shown()) return;
  time_ += world().time().realDeltaTime;
  // In steps while nobody is at the controls.
  if (!world().System<AmbientMotion>().Holds()) shownTime_ = time_;
  Place();
}

void HintBubble::Place() {
  UIRect* self = entity().Get<UIRect>();
  const Canvas* canvas = self ? self->canvas() : nullptr;
  UIRect* c = card.get();
  if (!canvas || !c) return;
  const float scale = std::max(canvas->scaleFactor(), 1e-6f);
  const glm::vec2 size = canvas->size();
  const glm::vec2 at = (point_ - self->ScreenRect().min) / scale;
  const float sign = side_ == Side::Above ? 1.0f : -1.0f;
  // A gentle bob toward the point, twice a second.
  const float bob = ReducedMotion::IsCalm(world())
                        ? 0.0f
                        : 14.0f * (0.5f + 0.5f * std::sin(shownTime_ * 2.0f * 3.14159265f * 2.0f));

  const float textScale = TextSize::ScaleOf(world());
  float fontSize = 48.0f;
  if (UIText* t = text.get()) {
    fontSize = t->fontSize * textScale;
    if (std::string shown = ShownLines(line_, textScale); t->text() != shown) t->SetText(std::move(shown));
  }
  const float height =
      static_cast<float>(text ? LineCount(text->text()) : 1) * fontSize * lineHeight + 2.0f * padding;
  const float width = c->sizeBeyondAnchors.x;
  c->anchorMin = c->anchorMax = glm::vec2(0.0f);
  c->pivot = {0.5f, side_ == Side::Above ? 0.0f : 1.0f};
  c->sizeBeyondAnchors.y = height;
  const float half = width * 0.5f;
  const float x = size.x > width + 2.0f * margin ? std::clamp(at.x, margin + half, size.x - margin - half)
                                                 : size.x * 0.5f;
  // The card goes on its side of the point, but never past the canvas's edge.
  float y = at.y + sign * (handSize + 8.0f);
  if (side_ == Side::Above) y = std::min(y, size.y - margin - height);
  if (side_ == Side::Below) y = std::max(y, margin + height);
  c->offsetFromAnchors = {x, y};

  if (UIRect* h = hand.get()) {
    h->anchorMin = h->anchorMax = glm::vec2(0.0f);
    h->pivot = {0.5f, side_ == Side::Above ? 0.0f : 1.0f};
    h->sizeBeyondAnchors = {handSize, handSize};
    h->offsetFromAnchors = {at.x, at.y + sign * bob};
  }
}

}  // namespace sky
