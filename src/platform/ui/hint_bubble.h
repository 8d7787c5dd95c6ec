#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class UIRect;
class UIText;

// A hint on the screen: a card with a short text and a pointer that points at one spot, bobbing so the
// eye finds it. It takes no pointer: the player's tap goes to what lies under it, so a hint never
// stands between the player and what it asks for. Its object fills the canvas; the card and the
// hand are its children, placed in canvas units from the point given in screen pixels.
class HintBubble : public ComponentOf<HintBubble> {
 public:
  enum class Side { Above, Below };

  Ref<UIRect> card;
  Ref<UIText> text;
  Ref<UIRect> hand;
  Ref<UIText> handGlyph;
  // Canvas units kept free at the canvas's sides; the hand's size; the card's inner padding.
  float margin = 24.0f;
  float handSize = 110.0f;
  float padding = 28.0f;
  float lineHeight = 1.25f;  // of the text's font size

  // Shows `line` on a card at `side` of the screen point, the hand between them pointing at it.
  // `name` says which hint it is (for state dumps); showing the same again only follows the point.
  void PointAt(glm::vec2 screenPoint, Side side, std::string_view line, std::string_view name);
  void Hide();

  bool shown() const;
  // The name given with the shown hint; empty while hidden.
  const std::string& shownName() const { return name_; }

  void OnFrame() override;

 private:
  void Place();

  glm::vec2 point_{0.0f};
  Side side_ = Side::Above;
  std::string name_;
  std::string line_;  // the hint as given; shown in shorter lines at a larger text size
  float time_ = 0.0f;
  float shownTime_ = 0.0f;  // the time of the bob shown (AmbientMotion)
};

}  // namespace sky
